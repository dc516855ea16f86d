/*
 * Turns launch options into the request a later launch sends, encodes it as the word raise or
 * lookup, decodes such a line back, and carries the request out. Any other line decodes to
 * nothing. Without a main window CarryOut does nothing, and with no lookup action set it raises
 * the main window instead.
 */
#include "app/launch_request.h"

#include "app/app_windows.h"
#include "app/command_line.h"

namespace app {

namespace {

constexpr char kRaise[] = "raise";
constexpr char kLookup[] = "lookup";

} // namespace

LaunchRequest RequestFor(const LaunchOptions &options)
{
    return options.lookup ? LaunchRequest::kShowQuickLookup : LaunchRequest::kRaiseMainWindow;
}

QByteArray EncodeRequest(LaunchRequest request)
{
    return request == LaunchRequest::kShowQuickLookup ? QByteArray(kLookup) : QByteArray(kRaise);
}

std::optional<LaunchRequest> DecodeRequest(const QByteArray &line)
{
    if (line == kRaise)
        return LaunchRequest::kRaiseMainWindow;
    if (line == kLookup)
        return LaunchRequest::kShowQuickLookup;
    return std::nullopt;
}

void CarryOut(LaunchRequest request, AppWindows &windows)
{
    if (windows.FormBaby == nullptr)
        return;
    if (request == LaunchRequest::kShowQuickLookup && windows.ShowQuickLookup)
        windows.ShowQuickLookup();
    else
        windows.FormBaby->BringToFront();
}

} // namespace app
