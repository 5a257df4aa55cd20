#pragma once

// SIGINT and SIGTERM ask the program to stop at the end of the frame, so that it closes its
// connections and stores as when it quits; a controller that goes away (SIGPIPE) shows as a
// failed write instead of ending the process.
class StopSignal {
public:
    static void install();
    static bool requested();
};
