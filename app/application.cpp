#include "app/application.h"

namespace discant {

Application::Application(Toolkit& platform)
    : Session(platform),
      mainWindowHandler(*this),
      drawerHandler(*this),
      rulesHandler(*this),
      appHandler(*this) {}

}  // namespace discant
