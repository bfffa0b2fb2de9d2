// The model's view of the window: the selections it reads and the history it writes.
#include "window_port.h"

#include "form1.h"

#include <QPlainTextEdit>
#include <QRadioButton>

std::uint8_t SelectedProcessor() {
    if (Form1->RadioButton1->isChecked()) {
        return 1;
    }
    if (Form1->RadioButton2->isChecked()) {
        return 2;
    }
    if (Form1->RadioButton3->isChecked()) {
        return 3;
    }
    return 4;
}

bool ReadSelected() {
    return Form1->rd->isChecked();
}

void AppendHistory(std::string_view sentence) {
    Form1->History->appendPlainText(
        QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size())));
}
