/*
 * Carries out one command of the tool and turns its outcome into an exit code. runCommand picks
 * the handler; each handler reads its whole input first and gives up with kFileError if that
 * fails. The cipher command then writes a file, while the other two print to out, leaving err for
 * file and cipher errors. No state is kept between calls, apart from what the called readers hold
 * themselves.
 */
#include "tools/adconfig/adconfig_commands.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "startup/string_cipher.h"
#include "tools/adconfig/config_check.h"
#include "tools/adconfig/passphrase_source.h"
#include "tools/adconfig/reader_report.h"
#include "tools/adconfig/tool_files.h"

namespace adconfig {

namespace {

using EncryptStringSample::CipherError;
using EncryptStringSample::StringCipher;

// The passphrase is looked up before the input is read, and the output is written only after the
// cipher has succeeded. A wrong passphrase or damaged input that raises CipherError therefore
// leaves an existing output file as it was.
int cipherCommand(bool encrypt, const CommandOptions& options, std::ostream& err) {
    std::string error;
    const std::optional<std::string> passphrase = findPassphrase(options.passphraseFile, error);
    if (!passphrase) {
        err << "adconfig: " << error << "\n";
        return kFileError;
    }
    const std::optional<std::string> input = readWholeFile(options.input, error);
    if (!input) {
        err << "adconfig: " << error << "\n";
        return kFileError;
    }
    std::string result;
    try {
        result = encrypt ? StringCipher::Encrypt(*input, *passphrase)
                         : StringCipher::Decrypt(*input, *passphrase);
    } catch (const CipherError& e) {
        err << "adconfig: " << options.input << ": cannot " << (encrypt ? "encipher" : "decipher")
            << ": " << describe(e.failure()) << "\n";
        return kFailed;
    }
    if (!writeWholeFile(options.output, result, error)) {
        err << "adconfig: " << error << "\n";
        return kFileError;
    }
    return kDone;
}

// Every name but "startup" gives the client reader, the empty name included, so callers that treat
// empty as "both" must test for it first.
Reader readerNamed(const std::string& name) {
    return name == "startup" ? Reader::Startup : Reader::Client;
}

int readCommand(const CommandOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<std::string> text = readWholeFile(options.input, error);
    if (!text) {
        err << "adconfig: " << error << "\n";
        return kFileError;
    }
    const nlohmann::ordered_json report =
        readerReport(*text, readerNamed(options.reader), options.input);
    // Values come from the document; text that is not UTF-8 is shown replaced.
    out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // The report is printed even when the reader stopped; only the exit code and the report's own
    // fields tell the two outcomes apart.
    return report["completed"].get<bool>() ? kDone : kFailed;
}

int checkCommand(const CommandOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<std::string> text = readWholeFile(options.input, error);
    if (!text) {
        err << "adconfig: " << error << "\n";
        return kFileError;
    }
    std::vector<Reader> readers = {Reader::Startup, Reader::Client};
    // With no reader named, both stay in the list and one document is checked against the needs of
    // each.
    if (!options.reader.empty()) readers = {readerNamed(options.reader)};
    const std::vector<std::string> problems = checkConfiguration(*text, readers, options.input);
    for (const std::string& problem : problems) out << problem << "\n";
    return problems.empty() ? kDone : kFailed;
}

}  // namespace

int runCommand(const std::string& command, const CommandOptions& options, std::ostream& out,
               std::ostream& err) {
    if (command == "encrypt" || command == "decrypt") {
        return cipherCommand(command == "encrypt", options, err);
    }
    if (command == "read") return readCommand(options, out, err);
    // Any other command name ends here too, so a new command needs its own test above this line.
    return checkCommand(options, out, err);
}

}  // namespace adconfig
