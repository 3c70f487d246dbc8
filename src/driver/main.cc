#include "driver/driver.h"

int main(int argc, char** argv) {
  return glymora::run(std::vector<std::string>(argv + 1, argv + argc), glymora::system_terminal(),
                      glymora::system_files());
}
