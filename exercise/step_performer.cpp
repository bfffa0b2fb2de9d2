#include "step_performer.h"

#include "form1.h"
#include "form1_layout.h"

#include "busy_countdown.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

StepPerformer::StepPerformer(TForm1& form, QObject* parent)
    : QObject(parent), form(form), poll(new QTimer(this)) {
    poll->setInterval(TickIntervalMs);
    connect(poll, &QTimer::timeout, this, &StepPerformer::Look);
}

void StepPerformer::Perform(const LessonStep& next) {
    step = next;
    due = true;
    clicked = false;
    poll->start();
    Look();
}

void StepPerformer::Look() {
    if (BusyTicks != 0) {
        return;
    }
    if (due) {
        due = false;
        form.ProcessorButtons()[step.Processor - 1]->click();
        if (step.Operation == opClear) {
            form.Button13->click();
        } else {
            QRadioButton* operation = step.Operation == opRead    ? form.rd
                                      : step.Operation == opWrite ? form.wr
                                                                  : form.cl;
            operation->click();
            form.BlockButtons()[step.Block - 1]->click();
        }
        clicked = true;
        if (BusyTicks != 0) {
            return;
        }
    }
    if (clicked) {
        clicked = false;
        poll->stop();
        emit StepDrawn();
    }
}
