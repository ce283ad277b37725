/* Exchanges two paths atomically, again and again, so that a program that
 * works on one of them by name meets now one entry, now the other:
 *
 *   swapper A B [SECONDS]
 *
 * Each exchange is one renameat2(RENAME_EXCHANGE): both names always exist,
 * each naming one of the two entries. One of them is a symbolic link (the
 * link that leads off the stick); once the program under test took the link
 * itself away, an exchange of two other entries is undone at once and no
 * more are made until it is continued (SIGCONT) with a new link in place.
 * Until A exists (a program still to make it), it keeps trying, one call a
 * try. It runs until SIGTERM or SIGINT, or for SECONDS, and is stopped and
 * continued (SIGSTOP, SIGCONT) between runs of the program: an exchange is
 * whole or not done. At the end it puts the link back at B when it is at A,
 * and prints
 *
 *   swaps N misses M
 *
 * N exchanges made, M tried and refused (A missing meanwhile, say). */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const useconds_t IDLE_PAUSE_US = 1000;

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

static volatile sig_atomic_t stopping;
/* The link is gone: nothing to exchange until the next SIGCONT. */
static volatile sig_atomic_t idle;

static void Stop(int signal_number) {
  (void)signal_number;
  stopping = 1;
}

static void Continued(int signal_number) {
  (void)signal_number;
  idle = 0;
}

/* 1 for a symbolic link, 0 for anything else, -1 when nothing is there. */
static int IsLink(const char* path) {
  struct stat info;
  if (lstat(path, &info) != 0) return -1;
  return S_ISLNK(info.st_mode) ? 1 : 0;
}

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: swapper A B [SECONDS]\n");
    return 2;
  }
  const char* a = argv[1];
  const char* b = argv[2];
  double seconds = argc == 4 ? atof(argv[3]) : 0;
  struct sigaction action = {0};
  action.sa_handler = Stop;
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  action.sa_handler = Continued;
  sigaction(SIGCONT, &action, NULL);

  double end = Now() + seconds;
  unsigned long long swaps = 0, misses = 0;
  while (!stopping) {
    /* The clock is read now and then: it costs more than an exchange. */
    if (seconds > 0 && (swaps + misses) % 4096 == 0 && Now() >= end) break;
    if (idle) {
      usleep(IDLE_PAUSE_US);  /* a signal ends it early */
      continue;
    }
    if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) != 0) {
      ++misses;
      continue;
    }
    ++swaps;
    /* Two of the stick's own entries exchanged: the link is gone. Put them
       back and wait for the next run. */
    if (IsLink(a) != 1 && IsLink(b) != 1) {
      if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0) ++swaps;
      idle = 1;
    }
  }
  if (IsLink(a) == 1 && IsLink(b) == 0 && renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0) ++swaps;
  printf("swaps %llu misses %llu\n", swaps, misses);
  return 0;
}
