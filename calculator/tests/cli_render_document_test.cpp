// quelta-cli render of layout documents and --hires, end to end: a page
// becomes a one-page PDF, a damaged document is refused at once with the
// reason on stderr, and nothing waits for input.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "cli_runner.h"
#include "test_files.h"

namespace {

using calctest::RunCli;
using calctest::Sample;

bool HaveRender() {
    return RunCli({"--help"}).out.find("  render") != std::string::npos;
}

TEST(CliRenderDocument, PageBecomesOnePagePdfPngAndSvg) {
    if (!HaveRender())
        GTEST_SKIP() << "quelta-cli built without the drawing layer";
    calctest::ScratchDir dir("cli-render-document");
    for (const char* name : {"page.pdf", "page.png", "page.svg"}) {
        calctest::CliRun run =
            RunCli({"render", Sample("rolling_page.grdoc"), "-o", dir.Path(name), "--dpi", "100"});
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.err;
        EXPECT_TRUE(calctest::Exists(dir.Path(name))) << name;
    }
    const std::string pdf = calctest::ReadText(dir.Path("page.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    EXPECT_EQ(calctest::TemporaryFileCount(dir.Root()), 0);
}

TEST(CliRenderDocument, DamagedDocumentIsRefusedWithinSeconds) {
    if (!HaveRender())
        GTEST_SKIP() << "quelta-cli built without the drawing layer";
    calctest::ScratchDir dir("cli-render-damaged");
    std::string bytes = calctest::ReadText(Sample("rolling_page.grdoc"));
    ASSERT_GT(bytes.size(), 2000u);
    // Cut short after the text object: the ODF object's count promises more
    // than the file holds.
    calctest::WriteText(dir.Path("short.grdoc"), bytes.substr(0, 1200));
    std::string version = bytes;
    version[8] = 7; // the version word no longer says -1234
    calctest::WriteText(dir.Path("version.grdoc"), version);
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"short.grdoc", "is more than the file holds"},
        {"version.grdoc", "not a layout document: version word"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        calctest::CliRun run = RunCli({"render", dir.Path(c.file), "-o", dir.Path("out.pdf")});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(run.crashed) << c.file;
        EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.file << ": " << run.err;
        EXPECT_NE(run.err.find("cannot open the layout document"), std::string::npos) << run.err;
        EXPECT_LT(seconds, 5.0) << c.file;
        EXPECT_FALSE(calctest::Exists(dir.Path("out.pdf"))) << c.file;
    }
    // Options of data files make no sense for a page.
    calctest::CliRun run =
        RunCli({"render", Sample("rolling_page.grdoc"), "-o", dir.Path("x.pdf"), "--hires"});
    EXPECT_EQ(run.exitCode, 2) << run.err;
}

TEST(CliRenderDocument, HiresDrawsAFinePoleFigure) {
    if (!HaveRender())
        GTEST_SKIP() << "quelta-cli built without the drawing layer";
    calctest::ScratchDir dir("cli-render-hires");
    calctest::CliRun run = RunCli({"render", Sample("rolling2p5_111.HPF"), "-o", dir.Path("pf.png"),
                                   "--hires", "--dpi", "100"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(calctest::Exists(dir.Path("pf.png")));
}

} // namespace
