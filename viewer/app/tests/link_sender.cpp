// Test helper: hands results to the viewer as the calculation program does,
// "KIND PATH" pairs from the command line, one right after the other; a
// result no viewer takes goes into the profile queue.
#include <QCoreApplication>
#include <cstdio>

#include "platform_profile/pending_results.h"
#include "platform_suitelink/suite_link_client.h"
#include "platform_suitelink/suite_name.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: %s KIND PATH [KIND PATH ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int kind = std::atoi(argv[i]);
        const QString path = QString::fromLocal8Bit(argv[i + 1]);
        if (!platform::SendToSuite(platform::kLumenoSuite,
                                   platform::SuiteMessage::Result(kind, path), 5000) &&
            !platform::AppendPendingResult({kind, path.toStdString()}))
            return 1;
    }
    return 0;
}
