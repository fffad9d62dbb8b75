// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program a test starts and waits for, bounded, with its standard input,
// output and error through pipes: what the tests need of QProcess, started
// with posix_spawn. Qt 6.4's QProcess starts its children through clone(),
// which the thread sanitizer's runtime cannot follow (the child aborts in the
// sanitizer), so the tests that run under it start programs this way.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace test_support
{

class SpawnedProgram
{
  public:
    SpawnedProgram() = default;
    ~SpawnedProgram()
    {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL); // our own child, by its pid
            ::waitpid(pid_, nullptr, 0);
        }
        closeAll();
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    void setEnvironment(const QProcessEnvironment& environment) { environment_ = environment; }
    // Standard output goes to this file instead of a pipe (e.g. /dev/full).
    void setStandardOutputFile(const QString& path) { outputFile_ = path; }
    // Runs in the child between fork and exec (a resource limit, a signal
    // disposition): only async-signal-safe calls belong there.
    void setChildSetup(void (*setup)()) { childSetup_ = setup; }

    bool start(const QString& program, const QStringList& arguments)
    {
        int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
            ::pipe2(err, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> words{QFile::encodeName(program).toStdString()};
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        std::vector<std::string> pairs;
        for (const QString& pair : environment_.toStringList())
            pairs.push_back(pair.toStdString());
        std::vector<char*> argv, envp;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& pair : pairs)
            envp.push_back(pair.data());
        envp.push_back(nullptr);

        char** const environment = environment_.inheritsFromParent() ? environ : envp.data();
        const int rc = childSetup_ ? forkWithSetup(argv.data(), environment, in[0], out[1], err[1])
                                   : spawn(argv.data(), environment, in[0], out[1], err[1]);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        input_ = in[1];
        output_ = out[0];
        error_ = err[0];
        return startedWith(rc);
    }

    qint64 processId() const { return pid_; }

    // Writes all of `bytes` to the program's standard input (a test's input
    // is small: a profile or an inventory).
    void write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (input_ >= 0 && done < bytes.size()) {
            const ssize_t n =
                ::write(input_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
    }

    void closeWriteChannel()
    {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }

    void signal(int number)
    {
        if (pid_ > 0 && !finished_)
            ::kill(pid_, number); // our own child, by its pid
    }
    void terminate() { signal(SIGTERM); }
    void kill() { signal(SIGKILL); }

    // Reads what the program writes until it has ended and closed both
    // pipes, or until `limitMs` passed; true when it ended.
    bool waitForFinished(int limitMs)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!finished_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0)
                return false;
            pollfd entries[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
            ::poll(entries, 2, int(std::min<long long>(left, 50)));
            drain(output_, out_);
            drain(error_, err_);
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                normalExit_ = WIFEXITED(status);
                exitCode_ = normalExit_ ? WEXITSTATUS(status) : -1;
            }
        }
        // What the program wrote last: its pipes end once no child of it
        // still holds them, and a child that does is not waited for long.
        const auto last = std::min(deadline, Clock::now() + std::chrono::seconds(5));
        drainToEnd(output_, out_, last);
        drainToEnd(error_, err_, last);
        return true;
    }

    bool normalExit() const { return finished_ && normalExit_; }
    int exitCode() const { return exitCode_; }
    // What the program wrote so far (while it runs, what is in the pipe now).
    QByteArray readAllStandardOutput()
    {
        drain(output_, out_);
        return std::exchange(out_, {});
    }
    QByteArray readAllStandardError()
    {
        drain(error_, err_);
        return std::exchange(err_, {});
    }

  private:
    bool startedWith(int rc)
    {
        if (rc != 0) {
            pid_ = -1;
            closeAll();
            return false;
        }
        ::fcntl(output_, F_SETFL, O_NONBLOCK);
        ::fcntl(error_, F_SETFL, O_NONBLOCK);
        return true;
    }

    // posix_spawn; 0 or an errno value.
    int spawn(char** argv, char** environment, int in, int out, int err)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
        if (outputFile_.isEmpty())
            posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                             QFile::encodeName(outputFile_).constData(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environment);
        posix_spawn_file_actions_destroy(&actions);
        return rc;
    }

    // fork and exec, with the setup between them; 0 or an errno value.
    int forkWithSetup(char** argv, char** environment, int in, int out, int err)
    {
        int outFd = out;
        if (!outputFile_.isEmpty())
            outFd = ::open(QFile::encodeName(outputFile_).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (outFd < 0)
            return errno;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in, STDIN_FILENO);
            ::dup2(outFd, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            childSetup_();
            ::execve(argv[0], argv, environment);
            ::_exit(127);
        }
        const int forkError = pid_ < 0 ? errno : 0;
        if (outFd != out)
            ::close(outFd);
        return forkError;
    }

    static void drain(int fd, QByteArray& into)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = fd >= 0 ? ::read(fd, buffer, sizeof buffer) : -1;
            if (n > 0)
                into.append(buffer, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return;
        }
    }

    template <typename TimePoint>
    static void drainToEnd(int fd, QByteArray& into, TimePoint deadline)
    {
        char buffer[65536];
        while (fd >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                into.append(buffer, n);
            else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
                return;
        }
    }

    void closeAll()
    {
        for (int* fd : {&input_, &output_, &error_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    QString outputFile_;
    void (*childSetup_)() = nullptr;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    bool finished_ = false;
    bool normalExit_ = false;
    int exitCode_ = -1;
    QByteArray out_;
    QByteArray err_;
};

} // namespace test_support
