// adconfig: prepares the game's advertising configuration documents.
//
//   adconfig encrypt IN OUT       encipher a plain document (the shipped local copy)
//   adconfig decrypt IN OUT       decipher a local copy
//   adconfig read --reader startup|client FILE
//                                 run a reader of the game; print what it set, as JSON
//   adconfig check [--reader startup|client] FILE
//                                 list problems worth fixing before publishing
//
// The passphrase comes from --passphrase-file FILE or ADCONFIG_PASSPHRASE.
// Exit codes: 0 done, 1 the operation failed (cannot decipher, a reader stopped,
// problems found), 2 a file could not be read or written.

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/core/guarded_main.h"
#include "tools/adconfig/adconfig_commands.h"

namespace {

int run(int argc, char** argv) {
    CLI::App app{"Prepares Haul Road's advertising configuration documents"};
    app.require_subcommand(1);
    adconfig::CommandOptions options;

    for (const char* name : {"encrypt", "decrypt"}) {
        CLI::App* cipher = app.add_subcommand(name, std::string(name) + " IN into OUT");
        cipher->add_option("IN", options.input, "File to read")->required();
        cipher->add_option("OUT", options.output, "File to write")->required();
        cipher->add_option("--passphrase-file", options.passphraseFile,
                           "File holding the passphrase (else $ADCONFIG_PASSPHRASE)");
    }
    CLI::App* read = app.add_subcommand("read", "Run a reader of the game on a plain document");
    read->add_option("--reader", options.reader, "startup or client")
        ->required()
        ->check(CLI::IsMember({"startup", "client"}));
    read->add_option("FILE", options.input, "Plain document")->required();
    CLI::App* check = app.add_subcommand("check", "List problems in a plain document");
    check->add_option("--reader", options.reader, "startup or client (default: both)")
        ->check(CLI::IsMember({"startup", "client"}));
    check->add_option("FILE", options.input, "Plain document")->required();
    // The parser would only say that a subcommand is required.
    const auto named = [&app](const std::string& name) {
        return !app.get_subcommands([&name](const CLI::App* c) { return c->check_name(name); })
                    .empty();
    };
    if (argc > 1 && argv[1][0] != '-' && !named(argv[1])) {
        return app.exit(CLI::Error("UnknownCommand",
                                   std::string("unknown command \"") + argv[1] +
                                       "\": expected encrypt, decrypt, read or check",
                                   CLI::ExitCodes::ExtrasError));
    }
    CLI11_PARSE(app, argc, argv);

    const std::string command = app.get_subcommands().front()->get_name();
    return adconfig::runCommand(command, options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    return engine::runGuardedMain("adconfig", [&] { return run(argc, argv); });
}
