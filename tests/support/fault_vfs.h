#pragma once

// A VFS over the engine's default one that fails one chosen call with an I/O
// error, the way the engine tests itself: the k-th read, write, sync,
// truncate or lock on any file it opened. Installed as the default VFS
// before the bank's own VFS is first used, so that the bank's VFS and the
// header writers both go through it.
namespace fault_vfs {

// Installs it (once per process); call before anything opens a bank.
void Install();
// From now on counts calls and fails the `k`-th one (1-based).
void Arm(int k);
// Stops counting and failing; returns whether the armed call was reached
// (and failed).
bool Disarm();

} // namespace fault_vfs
