// The adconfig tool, run as its users run it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/headless/engine_host.h"
#include "startup/string_cipher.h"
#include "tests/engine/platform/temp_folder.h"

namespace {

using engine::testing::TempFolder;

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal.
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// The shell splits the arguments at spaces, so the paths passed in must have none. The tool
// inherits this process's environment, which is how a passphrase set with setenv reaches it.
ToolRun adconfig(const std::string& arguments) {
    const std::string command = std::string(HR_ADCONFIG_EXE) + " " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    // pclose waits for the tool to end and returns a wait status, from which the exit code still
    // has to be taken.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string fixture(const char* name) {
    return std::string(HR_TEST_FIXTURES) + "/adconfig/" + name;
}

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty text, so callers check the tool's exit code first.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Outside the exit codes a process can return and different from the -1 of a run that did not
// happen, so it cannot be mistaken for a result.
constexpr int kRefused = -2;

struct AdconfigTest : ::testing::Test {
    // Must stay the first member: the initialisers of plainFile and passFile below write into this
    // folder.
    TempFolder folder;
    // The non-ASCII letters and the final newline show that a round trip keeps the bytes as they
    // are.
    std::string plain = "<AdConfig><IDs UnityAdID=\"Grüße\"/></AdConfig>\n";
    std::filesystem::path plainFile = folder.write("plain.xml", plain);
    std::filesystem::path passFile = folder.write("pass", "S3cretPassPhrase\n");

    // The environment belongs to the whole process, so a passphrase left set would reach the tests
    // that run after this one.
    void TearDown() override { unsetenv("ADCONFIG_PASSPHRASE"); }
    std::string files(const char* in, const char* out) const {
        return (folder / in).string() + " " + (folder / out).string();
    }
};

TEST_F(AdconfigTest, EnciphersAndDeciphersWithThePassphraseFromAFileOrTheEnvironment) {
    const ToolRun encrypt = adconfig("encrypt --passphrase-file " + passFile.string() + " " +
                                     files("plain.xml", "enc"));
    ASSERT_EQ(encrypt.exitCode, 0) << encrypt.out;
    EXPECT_EQ(contents(folder / "enc").find("Grüße"), std::string::npos);

    // The variable has no newline while the passphrase file ends in one. Deciphering works only if
    // both ways lead to the same passphrase.
    setenv("ADCONFIG_PASSPHRASE", "S3cretPassPhrase", 1);
    const ToolRun decrypt = adconfig("decrypt " + files("enc", "dec.xml"));
    ASSERT_EQ(decrypt.exitCode, 0) << decrypt.out;
    EXPECT_EQ(contents(folder / "dec.xml"), plain);
}

TEST_F(AdconfigTest, FailuresSayWhatWentWrongAndWriteNothing) {
    // Makes a good enciphered input for the case without a passphrase, so that the missing
    // passphrase is the one thing wrong there.
    ASSERT_EQ(
        adconfig("encrypt --passphrase-file " + passFile.string() + " " + files("plain.xml", "enc"))
            .exitCode,
        0);
    // No step may create this file. The cases share it, so one that wrote it would make the later
    // ones fail as well.
    const std::string out = (folder / "out").string();
    constexpr const char* kNotDeciphered =
        "the text does not decipher (wrong passphrase, or damaged or cut-off text)";
    struct Case {
        const char* what;
        std::string arguments;
        const char* environment;  // ADCONFIG_PASSPHRASE, or nullptr for none
        int exitCode;             // kRefused: any non-zero code (the option parser's own)
        // A part of the output, not the whole of it: the "none.xml: cannot open" case leaves out
        // the folder in front of the name.
        const char* message;
    } cases[] = {
        // Kept samples: noise from a wrong passphrase fails the padding check, or (about
        // once in 256) passes it and is not UTF-8; both say the same.
        {"wrong passphrase", "decrypt " + fixture("wrong_passphrase_bad_padding.enc") + " " + out,
         "WrongPassPhrase1", 1, kNotDeciphered},
        {"wrong passphrase passing the padding check",
         "decrypt " + fixture("wrong_passphrase_passes_padding.enc") + " " + out,
         "WrongPassPhrase1", 1, kNotDeciphered},
        {"not enciphered", "decrypt " + files("plain.xml", "out"), "S3cretPassPhrase", 1,
         "the text is not Base64"},
        {"no passphrase at all", "decrypt " + files("enc", "out"), nullptr, 2,
         "no passphrase: give --passphrase-file FILE or set ADCONFIG_PASSPHRASE"},
        {"a missing input", "encrypt " + files("none.xml", "out"), "S3cretPassPhrase", 2,
         "none.xml: cannot open"},
        {"a folder as input", "encrypt " + folder.path().string() + " " + out, "S3cretPassPhrase",
         2, "cannot open: a folder, not a file"},
        {"an unknown command", "frobnicate " + files("plain.xml", "out"), nullptr, kRefused,
         "unknown command \"frobnicate\""},
        // A passphrase on the command line shows in the process list: not an option.
        {"passphrase as an argument",
         "encrypt --passphrase S3cretPassPhrase " + files("plain.xml", "out"), nullptr, 109,
         "--passphrase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set or cleared for each case, because the value of the case before would otherwise still
        // be there.
        if (c.environment)
            setenv("ADCONFIG_PASSPHRASE", c.environment, 1);
        else
            unsetenv("ADCONFIG_PASSPHRASE");
        const ToolRun run = adconfig(c.arguments);
        if (c.exitCode == kRefused) {
            // A tool that never started gives -1, which also passes here; the message check below
            // catches that.
            EXPECT_NE(run.exitCode, 0) << run.out;
        } else {
            EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        }
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    }
}

TEST_F(AdconfigTest, TheGameDeciphersWhatEncryptWroteWithTheSamePassphraseFile) {
    // An editor may leave a second line (a note, a blank line with spaces) in the file.
    const auto twoLines = folder.write("two-lines", "S3cretPassPhrase\r\nnote: rotate in May\n");
    ::chmod(twoLines.c_str(), 0600);
    // The tool and the game each read this file. Both must take the first line alone and drop its
    // carriage return: a side that kept the CR or the note would derive another key, and Decrypt
    // below would throw.
    const ToolRun encrypt = adconfig("encrypt --passphrase-file " + twoLines.string() + " " +
                                     files("plain.xml", "enc"));
    ASSERT_EQ(encrypt.exitCode, 0) << encrypt.out;

    engine::HostOptions options;
    options.contentDir = HR_CONTENT_DIR;
    // Set before the host is built, since the host is given the options in its constructor.
    options.passphraseFile = twoLines;
    engine::EngineHost game(options);
    ASSERT_TRUE(game.prepare({}));
    // Uses the passphrase the game ended up with, not a literal, so the game's own reading of the
    // file is what gets tested.
    EXPECT_EQ(EncryptStringSample::StringCipher::Decrypt(contents(folder / "enc"),
                                                         game.appInfo().cipherPassphrase),
              plain);
}

TEST_F(AdconfigTest, ReadReportsWhatTheReaderSetAndWhereItStopped) {
    const ToolRun run = adconfig("read --reader client " + fixture("missing_native_ad.xml"));
    EXPECT_EQ(run.exitCode, 1) << "the reader stopped";
    // Standard error is joined into this text, so parsing also shows that the tool printed nothing
    // besides the report, even though the reader stopped.
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["completed"], false);
    EXPECT_NE(report["error"].get<std::string>().find("\"_NativeAdID\""), std::string::npos);
    EXPECT_EQ(report["AdIDs"]["AdmobBannerID"], "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(report["AdIDs"]["_VideoOnRewardId"], "video");
    EXPECT_EQ(report["AdIDs"]["_NativeAdID"], "") << "not reached: still its initial value";
    EXPECT_TRUE(report["AdIDs"]["ShowNewVersionDialog"].is_null()) << "absent shows as null";
    EXPECT_FALSE(report["AdIDs"].contains("Cipher_Passwords")) << "the passphrase is never shown";
    EXPECT_EQ(report["MorrowAds"]["isBackFilledEnabled"], false);
    // The packed text has been read by the time the reader stops, but the five places of
    // arrpackages, checked next, are still null.
    EXPECT_EQ(report["MorrowAds"]["CrossPromoPackages"], "a*b**d*e");
    EXPECT_EQ(report["MorrowAds"]["arrpackages"],
              nlohmann::json::array({nullptr, nullptr, nullptr, nullptr, nullptr}));
    // Arrays compare in order, so the two store entries must come in this sequence; the order of
    // keys inside an entry does not matter.
    EXPECT_EQ(report["store"], nlohmann::json::parse(R"([
        {"key": "EnableDelayForbuttonsOnDialogs", "int": 1},
        {"key": "EnableDelayForLevelSelectionLoadingPanel", "int": 0}])"));

    // The start-up reader stops on the same document too, but only after it has set the address.
    const ToolRun startup = adconfig("read --reader startup " + fixture("missing_native_ad.xml"));
    EXPECT_EQ(startup.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(startup.out)["GameStartScript"]["xmlURL"],
              "https://config.example/remote.xml");
}

TEST_F(AdconfigTest, CheckListsWhatAMakerShouldFix) {
    const ToolRun run = adconfig("check " + fixture("problems.xml"));
    EXPECT_EQ(run.exitCode, 1);
    // The missing "_NativeAdID" stands here twice because, with no --reader given, the document is
    // checked for both readers.
    const char* expected[] = {
        "\"site-info\" appears",
        "a document type declaration: the start-up reader refuses the document",
        "element \"ids\" is not a record",
        "record 1: lacks \"_NativeAdID\", which the start-up reader requires",
        "record 1: lacks \"_NativeAdID\", which the client reader requires",
        "record 1: \"AdmobInter\" has 4 characters or fewer",
        "record 1: \"BackFillEnabled\" is \"True\", which reads as off",
        "record 1: \"ShowNewVersionDialog\" is \" 1\", which reads as off",
        "record 1: \"ShowBigBannerOnGameStart\" is \"yes\", which reads as off",
        "record 1: unknown attribute \"snapAndroidAppID\" (names are case-sensitive: "
        "\"SnapAndroidAppID\")",
    };
    // Searching for the expected texts would miss a surplus report. Counting the lines catches it,
    // provided each problem stays on one line: ten problems, ten lines.
    std::size_t lines = 0;
    for (const char c : run.out) lines += c == '\n';
    EXPECT_EQ(lines, std::size(expected)) << run.out;
    for (const char* problem : expected) {
        EXPECT_NE(run.out.find(problem), std::string::npos) << problem << "\n" << run.out;
    }

    const std::string shipped = std::string(HR_CONTENT_DIR) + "/adconfig/";
    // Each shipped file is checked for one reader, the start-up reader here and the client reader
    // for the fallback; without the option, the demands of both would apply.
    EXPECT_EQ(adconfig("check --reader startup " + shipped + "local.xml").out, "");
    const ToolRun fallback = adconfig("check --reader client " + shipped + "fallback.xml");
    EXPECT_EQ(fallback.exitCode, 0) << fallback.out;

    // The parser would read this value as empty; the readers refuse the document.
    const ToolRun cut = adconfig("check " + fixture("nul_reference.xml"));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.out.find("line 2, column 30: a character reference to a character XML does "
                           "not allow"),
              std::string::npos)
        << cut.out;
}

}  // namespace
