// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A variant of a template, and the student it is for: the name and the id
// number asked once, before the first save, so that the grade sheet can put
// the answers on the student's row.
#include "exercise_window.h"

#include "variant_run.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void ExerciseWindow::PractiseVariant(const Lesson& lesson, const QString& title,
                                     const AnswerMarks& given) {
    Start(lesson, title);
    marks = given;
    idGiven = !marks.Id.empty();
}

bool ExerciseWindow::AskStudent() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("StudentDialog"));
    dialog.setWindowTitle(QStringLiteral("Кто сохраняет ответы"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* intro = new QLabel(QStringLiteral("Ответы пойдут в таблицу оценок: укажите фамилию и "
                                            "имя и номер студенческого билета."),
                             &dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(QString::fromStdString(marks.Student), &dialog);
    name->setObjectName(QStringLiteral("StudentNameEdit"));
    auto* id = new QLineEdit(QString::fromStdString(marks.Id), &dialog);
    id->setObjectName(QStringLiteral("StudentIdEdit"));
    // The seed came from the id given: another one would be another variant.
    id->setReadOnly(idGiven);
    form->addRow(QStringLiteral("&Фамилия и имя:"), name);
    form->addRow(QStringLiteral("&Номер студента:"), id);
    layout->addLayout(form);
    auto* fault = new QLabel(&dialog);
    fault->setObjectName(QStringLiteral("StudentFaultLabel"));
    fault->setWordWrap(true);
    fault->hide();
    layout->addWidget(fault);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Продолжить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        std::string why;
        const QString student = name->text().simplified();
        if (student.isEmpty()) {
            why = "укажите фамилию и имя";
        } else {
            CheckStudentId(id->text().trimmed().toStdString(), why);
        }
        if (!why.empty()) {
            QString said = QString::fromStdString(why);
            said[0] = said[0].toUpper();
            fault->setText(said + QLatin1Char('.'));
            fault->show();
            AnnounceExercise(fault->text());
            return;
        }
        marks.Student = student.toStdString();
        marks.Id = id->text().trimmed().toStdString();
        dialog.accept();
    });
    name->setFocus();
    return dialog.exec() == QDialog::Accepted;
}
