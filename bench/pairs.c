/* Runs two commands alternately, N pairs, each in its own directory with
 * standard input from /dev/null and standard output to /dev/null. Prints
 * the median of the per-pair wall-time ratio (first / second), each side's
 * median in microseconds, and each side's peak resident memory in KiB. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static double run(const char *dir, char **argv, long *maxrss) {
  double start = now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(argv[0], argv);
    _exit(127);
  }
  int status;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  double elapsed = now() - start;
  if (usage.ru_maxrss > *maxrss) *maxrss = usage.ru_maxrss;
  return elapsed;
}

static int compare(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char **argv) {
  /* pairs N DIR_A PROGRAM_A DIR_B PROGRAM_B DATAFILE */
  if (argc != 7) return 2;
  int n = atoi(argv[1]);
  if (n < 1) return 2;
  const char *dir_a = argv[2], *dir_b = argv[4];
  char *a[] = {argv[3], argv[6], NULL}, *b[] = {argv[5], argv[6], NULL};
  double *ratio = calloc(n, sizeof *ratio), *ta = calloc(n, sizeof *ta), *tb = calloc(n, sizeof *tb);
  long rss_a = 0, rss_b = 0;
  for (int k = 0; k < n; ++k) {
    if (k % 2 == 0) {
      ta[k] = run(dir_a, a, &rss_a);
      tb[k] = run(dir_b, b, &rss_b);
    } else {
      tb[k] = run(dir_b, b, &rss_b);
      ta[k] = run(dir_a, a, &rss_a);
    }
    ratio[k] = ta[k] / tb[k];
  }
  qsort(ratio, n, sizeof *ratio, compare);
  qsort(ta, n, sizeof *ta, compare);
  qsort(tb, n, sizeof *tb, compare);
  printf("%.3f %.0f %.0f %ld %ld\n", ratio[n / 2], ta[n / 2], tb[n / 2], rss_a, rss_b);
  return 0;
}
