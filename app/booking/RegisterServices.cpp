/*
 * Holds the one set of register hooks that the process shares and shows screens through it.
 */
#include "RegisterServices.h"

#include <QWidget>

namespace booking {

RegisterServices& registerServices() {
    static RegisterServices s;
    return s;
}

void ShowRegisterScreen(QWidget* screen) {
    if (registerServices().showScreen) {
        registerServices().showScreen(screen);
        return;
    }
    // Closing the window deletes the screen, so a caller must not use its pointer after that.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

}  // namespace booking
