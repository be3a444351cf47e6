#pragma once

// The way an event travels: through the handlers of its window, latest installed first, then
// through the application's, until one answers something other than eventNotHandledErr. Every
// toolkit implementation routes with this.

#include <vector>

#include "view/toolkit.h"

namespace discant {

struct HandlerChain {
    std::vector<CommandHandler> commandHandlers;
    std::vector<KeyHandler> keyHandlers;
};

// `window` may be null (no window, or one without handlers).
OSStatus RouteCommand(const HandlerChain* window, const HandlerChain& application,
                      const CommandEvent& event);
OSStatus RouteKey(const HandlerChain* window, const HandlerChain& application,
                  const KeyEvent& event);

}  // namespace discant
