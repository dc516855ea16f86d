#pragma once

#include <QString>

namespace platform {

// Writes `text` to the standard output (or error) stream of the terminal the
// program was started from. A Windows GUI program has no console of its own:
// there it attaches to the parent's console first, when there is one.
void WriteToConsole(const QString &text, bool errorStream = false);

// Makes the standard output stream pass bytes unchanged (Windows would
// otherwise turn every LF into CR LF), for programs whose output is data.
void SetBinaryStandardOutput();

} // namespace platform
