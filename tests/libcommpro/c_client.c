/* SPDX-License-Identifier: GPL-3.0-or-later */
/* A plain C caller: proves the header compiles as C and the library links and
 * works without any C++ on the caller's side. Starts the terminal itself
 * (from $QUILLON_TERMINAL) on a free loopback port, opens and closes one
 * session, and stops the terminal by its pid. */
#define _GNU_SOURCE
#include "libcommpro/commpro.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

/* Goes through one session step by step, and any failed step leaves through fail, which also ends
   the child process. The port is known only from the terminal's first output line, so that line
   has to be read before a session can be opened. Success also requires the terminal to exit with
   status 0. */
extern char** environ;

/* Returns 1 so that main can pass it on as the exit code. A pid of -1 means no child yet; the
   guard matters because kill with -1 would signal every process it may reach. */
static int fail(const char* what, pid_t pid)
{
    fprintf(stderr, "c_client: %s\n", what);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    return 1;
}

int main(void)
{
    const char* terminal = getenv("QUILLON_TERMINAL");
    if (terminal == NULL)
        return fail("QUILLON_TERMINAL is not set", -1);

    int out[2];
    /* Close-on-exec keeps both pipe ends out of the terminal. The copy that dup2 makes as its
       standard output does not inherit the flag and stays open. */
    if (pipe2(out, O_CLOEXEC) != 0)
        return fail("pipe", -1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char* argv[] = {(char*)terminal, "--listen", "127.0.0.1:0", NULL};
    pid_t pid = -1;
    if (posix_spawn(&pid, terminal, &actions, NULL, argv, environ) != 0)
        return fail("cannot start the terminal", -1);
    posix_spawn_file_actions_destroy(&actions);
    /* While this process held the write end, read would not report the end of output if the
       terminal died. */
    close(out[1]);

    char line[128] = {0};
    size_t used = 0;
    /* The line may arrive in pieces. One byte is kept free, so the zeroed buffer stays terminated
       for strchr. */
    while (used + 1 < sizeof line && strchr(line, '\n') == NULL) {
        struct pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            return fail("no ready line", pid);
        const ssize_t n = read(out[0], line + used, sizeof line - 1 - used);
        if (n <= 0)
            return fail("terminal ended early", pid);
        used += (size_t)n;
    }
    const char* colon = strrchr(line, ':');
    if (strncmp(line, "listening ", 10) != 0 || colon == NULL)
        return fail("unexpected ready line", pid);
    const int32_t port = atoi(colon + 1);

    /* The error is read after the refused call, and a later successful open must set it back to 0. */
    if (KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", 0, 0, 0, 0) != 0 ||
        KAVEL_LAST_OPEN_ERROR() != EINVAL)
        return fail("port 0 was not refused as a bad argument", pid);
    const int32_t handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0);
    if (handle <= 0 || KAVEL_LAST_OPEN_ERROR() != 0)
        return fail("KAVEL_INIT gave no handle", pid);
    /* The word goes in as the command and comes back as the status. */
    uint16_t word = COMMPRO_CMD_REFRESH_DATA;
    KAVEL_SENDCMD(handle, &word, NULL, 0, 0, 1000);
    if (word != COMMPRO_STATUS_OK)
        return fail("refresh was not answered with success", pid);
    if (KAVEL_CLOSE(handle) != 0)
        return fail("KAVEL_CLOSE failed", pid);

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    printf("c_client: session opened and closed on port %d\n", port);
    /* A terminal killed by the signal, instead of ending by itself, counts as a failure. */
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
