/*
 * Installs the build with CMake, moves the result to another folder and checks that it is complete
 * and plays from there; one test builds the Debian package as well and inspects it. SetUp repeats
 * the install for each test, so a test may move or rename parts of its prefix freely. Shell runs
 * the outside tools and returns their exit code, while Play starts the installed game through it
 * and leaves run.log and run.out for Read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Installs the build into a temporary prefix, moves the prefix elsewhere and plays from there.
class Install : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name holds only the process id, so tests in one process use the same folder in turn,
        // and one kept after a failure lasts until the next SetUp here clears it.
        dir = fs::temp_directory_path() / ("flickball-install-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefix = dir / "usr";
        // The build folder is taken to be the one that holds the binary, so the binary must sit at
        // the top of the build tree.
        fs::path build = fs::path(FLICKBALL_BINARY).parent_path();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-made install.
        ASSERT_EQ(Shell("cmake --install " + build.string() + " --strip --prefix " +
                        (dir / "staged").string() + " > /dev/null"),
                  0);
        // Nothing may point back at the prefix it was installed to.
        fs::rename(dir / "staged", prefix);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // For a pipeline this is the exit code of its last command, which the readelf check below
    // relies on.
    static int Shell(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the installed game headless from the root folder, so nothing is found relative to the caller.
    int Play(const std::string& environment = "") {
        // An inherited FLICKBALL_DATA is removed first and the caller's setting applied after it,
        // so Play("FLICKBALL_DATA=/x") still takes effect. Each call overwrites run.out, so it has
        // to be read before the next one.
        return Shell("cd / && env -u FLICKBALL_DATA " + environment + " " +
                     (prefix / "games/flickball").string() +
                     " --headless --scene scene_01 --frames 90 --data-dir " + (dir / "records").string() +
                     " --log " + (dir / "run.log").string() + " > " + (dir / "run.out").string() + " 2>&1");
    }
    std::string Read(const fs::path& file) const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
    fs::path prefix;
};

}  // namespace

TEST_F(Install, PutsTheGameAndWhatTheDesktopNeedsUnderThePrefix) {
    for (const char* file :
         {"games/flickball", "share/flickball/audio/bgm.wav", "share/flickball/course/course_01.json",
          "share/flickball/font/VL-PGothic-Regular.ttf", "share/flickball/icon/flickball.png",
          "share/applications/flickball.desktop", "share/icons/hicolor/256x256/apps/flickball.png",
          "share/man/man6/flickball.6.gz", "share/doc/flickball/copyright",
          "share/doc/flickball/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // The copyright file carries the bundled font's licence.
    std::string copyright = Read(prefix / "share/doc/flickball/copyright");
    EXPECT_NE(copyright.find("Files: usr/share/flickball/font/*"), std::string::npos);
    EXPECT_NE(copyright.find("License: M+Font"), std::string::npos);
    // grep -q exits with 0 on a match and 1 without one, so a non-zero result means no debug_info
    // section was listed.
    EXPECT_NE(Shell("readelf -S " + (prefix / "games/flickball").string() + " | grep -q debug_info"), 0)
        << "the installed binary is not stripped";
    std::string entry = Read(prefix / "share/applications/flickball.desktop");
    // The newlines on both sides pin the whole line: the entry names the bare command, with no
    // path that would tie it to one prefix.
    EXPECT_NE(entry.find("\nExec=flickball\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=flickball\n"), std::string::npos);
}

TEST_F(Install, InstalledGameFindsItsFilesBesideItself) {
    ASSERT_EQ(Play(), 0) << Read(dir / "run.out");
    std::string log = Read(dir / "run.log");
    EXPECT_NE(log.find("【初期】:[CheckPoint_0]"), std::string::npos) << log;
    EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;
}

TEST_F(Install, DataFolderCanBeNamedAndAMissingOneIsReported) {
    fs::rename(prefix / "share/flickball", dir / "elsewhere");
    // With its data folder moved away the game has to stop with exit code 1, and its message has
    // to name the place where it looked.
    EXPECT_EQ(Play(), 1);
    EXPECT_NE(Read(dir / "run.out").find("cannot read course file " + (prefix / "share/flickball").string()),
              std::string::npos)
        << Read(dir / "run.out");
    EXPECT_EQ(Play("FLICKBALL_DATA=" + (dir / "elsewhere").string()), 0) << Read(dir / "run.out");
}

// Built under umask 000, as a careless build machine would: the modes are the package's own all the same.
TEST_F(Install, DebianPackageHoldsTheInstalledFilesAndPassesLintian) {
    fs::path build = fs::path(FLICKBALL_BINARY).parent_path();
    // The umask is set inside the child shell and ends with it, so the test process keeps its own.
    ASSERT_EQ(Shell("umask 000 && cpack --config " + (build / "CPackConfig.cmake").string() + " -B " +
                    (dir / "package").string() + " > " + (dir / "cpack.out").string() + " 2>&1"),
              0)
        << Read(dir / "cpack.out");
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir / "package")) {
        // Found by extension, so the test does not depend on the version or architecture in the
        // file name.
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty());
    // Asked for more than one field, dpkg-deb puts the field's name before each value, which is
    // why "Section: games" can be searched for below.
    ASSERT_EQ(Shell("dpkg-deb -c " + deb.string() + " > " + (dir / "contents").string() + " && dpkg-deb -f " +
                    deb.string() + " Depends Section > " + (dir / "fields").string()),
              0);
    std::string contents = Read(dir / "contents");
    for (const char* file :
         {"./usr/games/flickball", "./usr/share/flickball/course/course_01.json",
          "./usr/share/applications/flickball.desktop", "./usr/share/man/man6/flickball.6.gz",
          "./usr/share/doc/flickball/copyright", "./usr/share/doc/flickball/changelog.gz"}) {
        EXPECT_NE(contents.find(file), std::string::npos) << file;
    }
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) {
        // Each line of the listing begins with the mode. Had the umask of 000 leaked into the
        // package, a folder would show as drwxrwxrwx and match none of the three.
        EXPECT_TRUE(line.starts_with("drwxr-xr-x ") || line.starts_with("-rw-r--r-- ") ||
                    line.starts_with("-rwxr-xr-x "))
            << line;
    }
    std::string fields = Read(dir / "fields");
    EXPECT_NE(fields.find("libsdl2"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Section: games"), std::string::npos) << fields;
    // A few seconds: cheap enough to run with every check.
    ASSERT_EQ(Shell("command -v lintian > /dev/null"), 0) << "lintian is not installed (make deps)";
    // The exit code is ignored on purpose: the verdict comes from the text, where only lines
    // beginning with "E: " count and warnings pass.
    Shell("lintian --no-tag-display-limit " + deb.string() + " > " + (dir / "lintian").string() + " 2>&1");
    std::string lintian = Read(dir / "lintian");
    EXPECT_EQ(lintian.find("\nE: "), std::string::npos) << lintian;
    // The search above needs a newline before the tag, so an error on the very first line is
    // caught here.
    EXPECT_FALSE(lintian.starts_with("E: ")) << lintian;
}
