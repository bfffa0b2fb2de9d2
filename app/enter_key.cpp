// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// On Windows Return presses the focused push button; Qt does that only in
// dialogs. Each Return or keypad Enter on one of the thirteen push buttons is
// passed on as Space, so that it presses on the key's press and clicks on its
// release, exactly as Space does.
#include "window_behaviours.h"

#include "form1.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class EnterAsSpace : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        key->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &space);
        return true;
    }
};

} // namespace

void PressButtonsOnEnter(TForm1& form) {
    auto* filter = new EnterAsSpace(&form);
    form.Button13->installEventFilter(filter);
    for (QPushButton* button : form.BlockButtons()) {
        button->installEventFilter(filter);
    }
}
