#include "driver/driver.h"

int main(int argc, char** argv) { return glymora::run(argc, argv); }
