// Test programs run with a QApplication (offscreen) so that windows can be driven.
#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

namespace {

// A test that crashes says where: the calls that led to it go to the error output (the test log)
// before the signal ends the program as it would have.
void sayWhereAndEnd(int signal) {
    static const char head[] = "\n*** crashed; the calls that led to it:\n";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    void* warm[1];
    backtrace(warm, 1);  // loads what backtrace() needs now, not inside the handler
    for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, sayWhereAndEnd);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
