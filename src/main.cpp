#include <iostream>
#include <new>

#include "console.h"
#include "glyph.h"
#include "standard_output.h"
#include "terminal.h"
#include "token_reader.h"

int main() {
    // Out of memory anywhere is one more failure to report, never a crash;
    // what was written before it has all been flushed already. The handler
    // ends the run where an allocation fails, without the exception that could
    // itself need memory, and before a stream could take it for a read error.
    std::set_new_handler([] { exitWithError("out of memory"); });
    try {
        std::ios::sync_with_stdio(false);
        // Prompts are flushed, and checked, before every read already.
        std::cin.tie(nullptr);
        const TerminalFacts facts = findTerminalFacts();
        // At a terminal, the locale says how text from keys is shown.
        const bool utf8 = facts.output && useLocaleForGlyphs();
        standardOutput.setTerminals(facts.output, facts.error, utf8);
        if (facts.editsLines() && startLineEditing(utf8)) {
            runConsoleAtTerminal();
        } else {
            TokenReader input;
            runConsole(input);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        // What fails without asking operator new, such as a size beyond any.
    }
    exitWithError("out of memory");
}
