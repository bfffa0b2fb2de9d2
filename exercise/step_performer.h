// Has the main window perform one lesson step as a student would, and says
// when the step is drawn: every transfer shown and the memos redrawn.
#pragma once

#include "lesson.h"

#include <QObject>

class QTimer;
class TForm1;

class StepPerformer : public QObject {
    Q_OBJECT

  public:
    StepPerformer(TForm1& form, QObject* parent);

    // Waits for the main window to be idle (a click there may still be on
    // show), then clicks the step's controls.
    void Perform(const LessonStep& step);

    // Looks once whether the step waited for can start or is drawn; the
    // window's own timer ticks make it so, and tests call it after their ticks.
    void Look();

  signals:
    void StepDrawn();

  private:
    TForm1& form;
    QTimer* poll;
    LessonStep step{};
    bool due = false;     // clicked once the window is idle
    bool clicked = false; // drawn once the window is idle again
};
