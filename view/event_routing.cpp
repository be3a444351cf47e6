/*
 * Both routes share one template that walks a handler list for either kind of event: the window's
 * list first when there is one, then the application's, which sees only what the window left
 * unhandled.
 */
#include "view/event_routing.h"

#include <ranges>

namespace discant {

namespace {

template <typename Handler, typename Event>
OSStatus Offer(const std::vector<Handler>& handlers, const Event& event) {
    // A handler may install another while it runs; iterate over a copy.
    const std::vector<Handler> snapshot = handlers;
    // The handler installed last overrides earlier ones. Any other status, an error included, ends
    // the walk.
    for (const Handler& handler : std::views::reverse(snapshot)) {
        const OSStatus status = handler(event);
        if (status != eventNotHandledErr) return status;
    }
    // An empty list ends here too, so routing goes on to the application.
    return eventNotHandledErr;
}

}  // namespace

OSStatus RouteCommand(const HandlerChain* window, const HandlerChain& application,
                      const CommandEvent& event) {
    if (window != nullptr) {
        const OSStatus status = Offer(window->commandHandlers, event);
        if (status != eventNotHandledErr) return status;
    }
    return Offer(application.commandHandlers, event);
}

OSStatus RouteKey(const HandlerChain* window, const HandlerChain& application,
                  const KeyEvent& event) {
    if (window != nullptr) {
        const OSStatus status = Offer(window->keyHandlers, event);
        if (status != eventNotHandledErr) return status;
    }
    return Offer(application.keyHandlers, event);
}

}  // namespace discant
