/* The X server's end at a chosen moment of the program's, for the
 * whole-program tests: a proxy in front of the test's Xvfb that drops every
 * connection at once, as an X server that ends does, right after the
 * program has sent a given request (a window's show or hide) or closed its
 * connection, so that the program meets the loss in the wait or the close
 * that follows.
 *
 *   xproxy REAL WHAT COUNT
 *     Listens as a display number of its own and forwards each connection
 *     to display :REAL. WHAT is a major opcode (8 MapWindow, 10
 *     UnmapWindow): once the COUNT-th request of it, counted over all the
 *     connections, has been forwarded whole, the proxy closes every
 *     connection and ends. WHAT "leave" does so once the COUNT-th client
 *     that has shown a window (sent MapWindow) has closed its connection:
 *     the server ends between a program's closes of its connections. (A
 *     client that shows no window, such as setxkbmap asked at start-up, is
 *     not counted.) SIGTERM and SIGINT end the proxy as well. It prints its
 *     display number on a line once it accepts clients, and on its error
 *     output a line for each request or leave it counts.
 *
 * The number is the first one from 100 on whose lock file (/tmp/.X<n>-lock,
 * claimed as an X server claims it, so that no Xvfb started meanwhile takes
 * it) and sockets are free; it listens on the abstract socket
 * "/tmp/.X11-unix/X<n>" that Xlib tries first and on the file of that name.
 *
 * The client's requests are followed in its byte order (the first byte of
 * its setup message): 4-byte units, and the extended length of the
 * BIG-REQUESTS extension when the length field is 0. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

enum { MAX_PAIRS = 32, FIRST_NUMBER = 100, LAST_NUMBER = 1000 };

/* Where a client's byte stream stands. */
enum stage {
  SETUP_HEADER, /* the 12 bytes of the setup message */
  SETUP_REST, /* its authorisation name and data */
  REQUEST_HEADER, /* a request's first 4 bytes, or 8 with an extended length */
  REQUEST_REST, /* the rest of the request */
};

struct pair {
  int client, server; /* -1: free */
  int showed; /* the client has sent MapWindow */
  enum stage stage;
  unsigned char head[12];
  size_t have; /* bytes of head gathered */
  uint64_t left; /* bytes left of the setup's rest or of the request */
  int msb_first; /* the client's byte order */
  unsigned char opcode; /* of the request under way */
};

enum { MAP_WINDOW = 8, LEAVE = -1 };

/* What ends the connections: the count-th request of opcode, or the
 * count-th leave. */
struct trigger {
  int opcode; /* or LEAVE */
  int count;
  int seen;
};

static struct pair pairs[MAX_PAIRS];
static struct trigger trigger;
static int listeners[2] = {-1, -1};
static char socket_path[64], lock_path[64];
static volatile sig_atomic_t end_now;
static int drop_now; /* the trigger has reached its count */

static void on_signal(int sig) {
  (void)sig;
  end_now = 1;
}

static uint32_t number_at(const unsigned char *p, int bytes, int msb_first) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v |= (uint32_t)p[i] << (8 * (msb_first ? bytes - 1 - i : i));
  return v;
}

static uint64_t padded(uint32_t n) { return (n + 3u) & ~3u; }

/*=== the display number ===*/

static int listen_at(const struct sockaddr_un *address, socklen_t length) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, (const struct sockaddr *)address, length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

/* The lock file and both sockets of display n; 0 when one is taken. */
static int claim(int n) {
  snprintf(lock_path, sizeof lock_path, "/tmp/.X%d-lock", n);
  const int lock = open(lock_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
  if (lock < 0) return 0;
  dprintf(lock, "%10d\n", (int)getpid());
  close(lock);

  struct sockaddr_un address = {.sun_family = AF_UNIX};
  snprintf(socket_path, sizeof socket_path, "/tmp/.X11-unix/X%d", n);
  /* The abstract name: a 0 byte, then the path, without its end. */
  const size_t name = strlen(socket_path);
  memcpy(address.sun_path + 1, socket_path, name);
  listeners[0] = listen_at(&address, (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + name));
  if (listeners[0] >= 0) {
    /* Ours by the lock file: a file left there is a dead server's. */
    unlink(socket_path);
    memset(address.sun_path, 0, sizeof address.sun_path);
    memcpy(address.sun_path, socket_path, name);
    listeners[1] = listen_at(&address, sizeof address);
    if (listeners[1] >= 0) {
      chmod(socket_path, 0777); /* the program runs as the test user */
      return 1;
    }
    close(listeners[0]);
    listeners[0] = -1;
  }
  unlink(lock_path);
  return 0;
}

static void release(void) {
  for (int i = 0; i < 2; i++)
    if (listeners[i] >= 0) close(listeners[i]);
  unlink(socket_path);
  unlink(lock_path);
}

/*=== the connections ===*/

static int connect_real(int real) {
  struct sockaddr_un address = {.sun_family = AF_UNIX};
  snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", real);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, (const struct sockaddr *)&address, sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

static void close_pair(struct pair *p) {
  close(p->client);
  close(p->server);
  p->client = p->server = -1;
}

static void accept_client(int listener, int real) {
  const int client = accept4(listener, NULL, NULL, SOCK_CLOEXEC);
  if (client < 0) return;
  for (int i = 0; i < MAX_PAIRS; i++) {
    if (pairs[i].client >= 0) continue;
    const int server = connect_real(real);
    if (server < 0) break;
    pairs[i] = (struct pair){.client = client, .server = server, .stage = SETUP_HEADER};
    return;
  }
  close(client);
}

static int write_all(int fd, const unsigned char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    data += n;
    size -= (size_t)n;
  }
  return 1;
}

/* The size of the header under way: the setup message's 12 bytes, or a
 * request's 4, 8 when its length field of 0 says that the extended length
 * of BIG-REQUESTS follows. */
static size_t header_size(const struct pair *p) {
  if (p->stage == SETUP_HEADER) return 12;
  return p->have >= 4 && number_at(p->head + 2, 2, p->msb_first) == 0 ? 8 : 4;
}

/* The header gathered: what follows it, and how long. */
static void read_header(struct pair *p) {
  if (p->stage == SETUP_HEADER) {
    p->msb_first = p->head[0] == 'B';
    p->left = padded(number_at(p->head + 6, 2, p->msb_first)) + padded(number_at(p->head + 8, 2, p->msb_first));
    p->stage = SETUP_REST;
  } else {
    const size_t size = header_size(p);
    const uint64_t bytes =
        4ull * (size == 8 ? number_at(p->head + 4, 4, p->msb_first) : number_at(p->head + 2, 2, p->msb_first));
    p->opcode = p->head[0];
    p->left = bytes > size ? bytes - size : 0;
    p->stage = REQUEST_REST;
  }
  p->have = 0;
}

/* Counts what the trigger counts; true once it has reached its count. */
static int counted(const char *what, int code) {
  trigger.seen++;
  fprintf(stderr, "xproxy: %s %d number %d\n", what, code, trigger.seen);
  return trigger.seen == trigger.count;
}

/* Follows `size` bytes of the client's stream; returns how many of them
 * end with the request that is to be the last (all of them when none
 * is). */
static size_t follow(struct pair *p, const unsigned char *data, size_t size) {
  size_t at = 0;
  while (at < size) {
    if (p->stage == SETUP_HEADER || p->stage == REQUEST_HEADER) {
      p->head[p->have++] = data[at++];
      if (p->have < header_size(p)) continue;
      read_header(p);
    } else {
      const size_t take = p->left < size - at ? (size_t)p->left : size - at;
      at += take;
      p->left -= take;
    }
    if (p->left > 0) continue;
    if (p->stage == SETUP_REST) p->stage = REQUEST_HEADER;
    if (p->stage != REQUEST_REST) continue;
    p->stage = REQUEST_HEADER;
    if (p->opcode == MAP_WINDOW) p->showed = 1;
    if (p->opcode == trigger.opcode && counted("request", p->opcode)) {
      drop_now = 1;
      return at;
    }
  }
  return size;
}

/* One pass over the pair's ready ends. */
static void forward(struct pair *p, const struct pollfd *from_client, const struct pollfd *from_server) {
  static unsigned char buffer[65536];
  if (from_server->revents) {
    const ssize_t got = read(p->server, buffer, sizeof buffer);
    if (got <= 0 || !write_all(p->client, buffer, (size_t)got)) {
      close_pair(p);
      return;
    }
  }
  if (!from_client->revents) return;
  const ssize_t got = read(p->client, buffer, sizeof buffer);
  if (got <= 0) {
    if (p->showed && trigger.opcode == LEAVE && counted("leave", 0)) drop_now = 1;
    close_pair(p);
    return;
  }
  if (!write_all(p->server, buffer, follow(p, buffer, (size_t)got))) close_pair(p);
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: xproxy REAL OPCODE|leave COUNT\n");
    return 2;
  }
  const int real = atoi(argv[1]);
  trigger.opcode = strcmp(argv[2], "leave") == 0 ? LEAVE : atoi(argv[2]);
  trigger.count = atoi(argv[3]);
  for (int i = 0; i < MAX_PAIRS; i++) pairs[i].client = pairs[i].server = -1;

  sigset_t blocked, during_poll;
  sigemptyset(&blocked);
  for (const int *s = (const int[]){SIGTERM, SIGINT, 0}; *s; s++) {
    struct sigaction action = {.sa_handler = on_signal};
    sigaction(*s, &action, NULL);
    sigaddset(&blocked, *s);
  }
  signal(SIGPIPE, SIG_IGN);
  /* Signals come only inside the poll: none is lost between a look at the
   * flags and the sleep. */
  sigprocmask(SIG_BLOCK, &blocked, &during_poll);

  int number = FIRST_NUMBER;
  while (number <= LAST_NUMBER && !claim(number)) number++;
  if (number > LAST_NUMBER) {
    fprintf(stderr, "xproxy: no display number free\n");
    return 1;
  }
  printf("%d\n", number);
  fflush(stdout);

  while (!drop_now && !end_now) {
    struct pollfd watch[2 + 2 * MAX_PAIRS];
    int n = 0;
    for (int i = 0; i < 2; i++) watch[n++] = (struct pollfd){listeners[i], POLLIN, 0};
    for (int i = 0; i < MAX_PAIRS; i++) {
      watch[n++] = (struct pollfd){pairs[i].client, POLLIN, 0};
      watch[n++] = (struct pollfd){pairs[i].server, POLLIN, 0};
    }
    if (ppoll(watch, (nfds_t)n, NULL, &during_poll) < 0) continue;
    for (int i = 0; i < 2; i++)
      if (watch[i].revents) accept_client(listeners[i], real);
    for (int i = 0; i < MAX_PAIRS && !drop_now; i++)
      if (pairs[i].client >= 0) forward(&pairs[i], &watch[2 + 2 * i], &watch[3 + 2 * i]);
  }
  for (int i = 0; i < MAX_PAIRS; i++)
    if (pairs[i].client >= 0) close_pair(&pairs[i]);
  release();
  return 0;
}
