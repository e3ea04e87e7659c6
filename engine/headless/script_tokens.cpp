/*
 * Scans a script line once from left to right and turns it into words with quotes and escapes
 * already resolved, marking quoted words so that callers can still tell text from bare words.
 */
#include "engine/headless/script_tokens.h"

#include <cctype>

namespace engine {

std::optional<std::vector<ScriptToken>> tokenizeScriptLine(std::string_view line,
                                                           std::string& error) {
    std::vector<ScriptToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') break;
        ScriptToken token;
        // Quotes count only at the start of a word: a"b c" gives the two words a"b and c".
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    // Escapes other than \n and \t yield the character itself.
                    token.text += e == 'n' ? '\n' : (e == 't' ? '\t' : e);
                } else {
                    token.text += d;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return std::nullopt;
            }
        } else {
            // A # inside a bare word is kept, so a#b is one word.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                token.text += line[i++];
            }
        }
        // An empty pair of quotes still adds a word.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace engine
