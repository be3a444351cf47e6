/*
 * Maps the number of the drawer control that sent a command to an action: setting a sound switch
 * from the control's value, or saving to a memory slot. The outcome is both kept in status and
 * returned.
 */
#include "editing/drawer_window_handler.h"

#include "editing/memory_slots.h"

namespace discant {

namespace {

constexpr int kSlotsFrame = 20;

}  // namespace

OSStatus DrawerWindowCommandHandler::operator()(const CommandEvent& event) {
    // A command that no control of the drawer sent is none of ours.
    if (event.control == nullptr) return status = eventNotHandledErr;
    const int number = event.control->ID().id;
    const std::uint8_t on = event.control->Value() != 0 ? 1 : 0;
    status = noErr;
    if (number == AudioSopranoCtrlID.id) {
        session_.switches.sopranoOn = on;
    } else if (number == AudioBassCtrlID.id) {
        session_.switches.bassOn = on;
    } else if (number >= memControlID(1).id && number <= memControlID(kMemorySlots).id) {
        // Slot numbers start at 1: the control of memControlID(1) gives 1 - 1 + 1 in steps, so
        // slot 1.
        MemorySave(session_, static_cast<std::int16_t>(number - memControlID(1).id + 1));
    } else if (number != kSlotsFrame) {
        // The frame's own number skips this branch and keeps noErr, with nothing done.
        status = eventNotHandledErr;
    }
    return status;
}

}  // namespace discant
