#pragma once

#include <QByteArray>
#include <optional>

namespace app {

struct AppWindows;
struct LaunchOptions;

// What a later launch of the program asks of the one already running on the
// same bank, sent over the single-instance channel as one line.
enum class LaunchRequest {
    kRaiseMainWindow, // a plain second launch: the main window to the front
    kShowQuickLookup, // `orvalin --lookup`
};

LaunchRequest RequestFor(const LaunchOptions &options);
QByteArray EncodeRequest(LaunchRequest request);
// std::nullopt for a line that is no request of ours.
std::optional<LaunchRequest> DecodeRequest(const QByteArray &line);

// Carries out a request in the running program.
void CarryOut(LaunchRequest request, AppWindows &windows);

} // namespace app
