#pragma once

class QKeyEvent;

namespace crossover::ui {

// Alt with a key that would type a character. The windows have no mnemonics, so such a
// key types nothing in an entry, as Windows sends it to the menu rather than to the
// field; Ctrl+Alt is AltGr on Windows and still types.
bool IsAltWithCharacter(const QKeyEvent& event);

}  // namespace crossover::ui
