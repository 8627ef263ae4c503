#pragma once

// Delivering the platform's events to the program's windows, and presenting
// what they changed. Internal to the runtime.
//
// There is one delivery routine. The message loop and a message box's modal
// wait each run it with their own end and their own filter: the box takes
// its own events (and every key) before the windows see any.

#include "toolkit/platform/platform.h"

namespace toolkit {

// What one caller of the delivery routine asks of it.
class EventDelivery {
public:
    enum class Verdict {
        to_windows, // the program's windows handle it
        taken,      // the delivery handled it itself
        end_now,    // the delivery ends at once, before animations advance
    };

    virtual ~EventDelivery() = default;
    // Asked before each turn: true ends the delivery.
    virtual bool finished() = 0;
    // After the windows have presented what changed, before the wait.
    virtual void before_wait() {}
    // Every event is offered here first.
    virtual Verdict filter(const PlatformEvent& event) = 0;
};

// Each turn presents what changed in the windows, waits for the next event
// or animation deadline (never polling), offers the event to the delivery and
// then to the windows, and advances the animations that are due.
void deliver_events(EventDelivery& delivery);

// The message loop's delivery: until no window of the program is open; in
// tests, also until the scripted input runs out. It presents what changed
// once more at its end.
enum class UntilInputEnds { close_windows, stop };
void deliver_events(UntilInputEnds at_end_of_input);

// Handles one platform event for the program's windows (not message boxes).
void dispatch_window_event(const PlatformEvent& event);

// Draws and presents whatever changed in every shown window.
void repaint_windows();

} // namespace toolkit
