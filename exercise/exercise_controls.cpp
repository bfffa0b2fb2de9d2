// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the exercise window's pages and controls, each with its name and
// caption; the choices of every processor come from one table (ChoiceStates).
#include "exercise_window.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

template <typename Control>
Control* Make(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    }
    return control;
}

// A label whose text may be long: it wraps, and a mouse can select it to copy.
QLabel* MakeText(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* label = Make<QLabel>(parent, name, caption);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A mark has room for its longest text from the start, so that the window
// keeps its width when the marks appear.
QLabel* MakeMark(QWidget* parent, const QString& name) {
    auto* mark = Make<QLabel>(parent, name);
    QFont bold = mark->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    mark->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("неверно")) +
                          metrics.averageCharWidth());
    return mark;
}

QButtonGroup* MakeGroup(QObject* owner, const QString& name) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(name);
    group->setExclusive(true);
    return group;
}

QWidget* MakePage(QStackedWidget* pages, const QString& name) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addWidget(page);
    return page;
}

} // namespace

void ExerciseWindow::BuildControls() {
    Pages = Make<QStackedWidget>(this, QStringLiteral("Pages"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Pages);

    ChoicePage = MakePage(Pages, QStringLiteral("ChoicePage"));
    auto* choice = new QVBoxLayout(ChoicePage);
    choice->setContentsMargins(0, 0, 0, 0);
    auto* choiceLabel = Make<QLabel>(ChoicePage, QStringLiteral("ChoiceLabel"),
                                     QStringLiteral("Выберите упражнение:"));
    ExerciseList = Make<QListWidget>(ChoicePage, QStringLiteral("ExerciseList"));
    // Long titles wrap rather than widen the window.
    ExerciseList->setWordWrap(true);
    ExerciseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ExerciseList->setMinimumWidth(0);
    choiceLabel->setBuddy(ExerciseList);
    StartButton =
        Make<QPushButton>(ChoicePage, QStringLiteral("StartButton"), QStringLiteral("Начать"));
    choice->addWidget(choiceLabel);
    choice->addWidget(ExerciseList, 1);
    choice->addWidget(StartButton, 0, Qt::AlignRight);

    StepPage = MakePage(Pages, QStringLiteral("StepPage"));
    auto* step = new QVBoxLayout(StepPage);
    step->setContentsMargins(0, 0, 0, 0);
    TitleLabel = MakeText(StepPage, QStringLiteral("TitleLabel"));
    StepNumberLabel = Make<QLabel>(StepPage, QStringLiteral("StepNumberLabel"));
    StepLabel = MakeText(StepPage, QStringLiteral("StepLabel"));
    QFont stepFont = StepLabel->font();
    stepFont.setBold(true);
    stepFont.setPointSizeF(stepFont.pointSizeF() * 1.25);
    StepLabel->setFont(stepFont);
    QuestionLabel = MakeText(StepPage, QStringLiteral("QuestionLabel"));
    step->addWidget(TitleLabel);
    step->addWidget(StepNumberLabel);
    step->addWidget(StepLabel);
    step->addWidget(QuestionLabel);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(2);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const QString number = QString::number(p);
        const int row = p - 1;
        ProcessorLabels[row] = Make<QLabel>(StepPage, QStringLiteral("ProcessorLabel") + number,
                                            QStringLiteral("Процессор") + number);
        grid->addWidget(ProcessorLabels[row], row, 0);
        StateGroups[row] = MakeGroup(this, QStringLiteral("StateGroup") + number);
        for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
            auto* button = Make<QRadioButton>(
                StepPage, QStringLiteral("State") + number + QLatin1String(ChoiceStates[c].Name),
                QString::fromUtf8(ChoiceStates[c].Caption));
            StateGroups[row]->addButton(button, ChoiceStates[c].State);
            StateChoices[row][c] = button;
            grid->addWidget(button, row, static_cast<int>(c) + 1);
        }
        StateMarks[row] = MakeMark(StepPage, QStringLiteral("StateMark") + number);
        grid->addWidget(StateMarks[row], row, static_cast<int>(std::size(ChoiceStates)) + 1);
    }
    grid->setColumnStretch(static_cast<int>(std::size(ChoiceStates)) + 1, 1);
    step->addLayout(grid);

    auto* writeBack = new QHBoxLayout();
    WriteBackLabel = Make<QLabel>(StepPage, QStringLiteral("WriteBackLabel"),
                                  QStringLiteral("Запись из кэш в ОП:"));
    WriteBackYes =
        Make<QRadioButton>(StepPage, QStringLiteral("WriteBackYes"), QStringLiteral("да"));
    WriteBackNo =
        Make<QRadioButton>(StepPage, QStringLiteral("WriteBackNo"), QStringLiteral("нет"));
    WriteBackGroup = MakeGroup(this, QStringLiteral("WriteBackGroup"));
    WriteBackGroup->addButton(WriteBackYes, 1);
    WriteBackGroup->addButton(WriteBackNo, 0);
    WriteBackMark = MakeMark(StepPage, QStringLiteral("WriteBackMark"));
    writeBack->addWidget(WriteBackLabel);
    writeBack->addWidget(WriteBackYes);
    writeBack->addWidget(WriteBackNo);
    writeBack->addWidget(WriteBackMark, 1);
    step->addLayout(writeBack);

    PromptLabel = MakeText(StepPage, QStringLiteral("PromptLabel"));
    HistoryLabel = MakeText(StepPage, QStringLiteral("HistoryLabel"));
    ReasonLabel = MakeText(StepPage, QStringLiteral("ReasonLabel"));
    // Room for the longest sentence and reason, so that the window seldom grows
    // when they appear.
    const int line = QFontMetrics(HistoryLabel->font()).lineSpacing();
    PromptLabel->setMinimumHeight(line);
    HistoryLabel->setMinimumHeight(2 * line);
    ReasonLabel->setMinimumHeight(3 * line);
    ScoreLabel = Make<QLabel>(StepPage, QStringLiteral("ScoreLabel"));
    step->addWidget(PromptLabel);
    step->addWidget(HistoryLabel);
    step->addWidget(ReasonLabel);
    step->addStretch(1);
    auto* buttons = new QHBoxLayout();
    CheckButton =
        Make<QPushButton>(StepPage, QStringLiteral("CheckButton"), QStringLiteral("Проверить"));
    NextButton =
        Make<QPushButton>(StepPage, QStringLiteral("NextButton"), QStringLiteral("Дальше"));
    buttons->addWidget(ScoreLabel, 1);
    buttons->addWidget(CheckButton);
    buttons->addWidget(NextButton);
    step->addLayout(buttons);

    EmptyPage = MakePage(Pages, QStringLiteral("EmptyPage"));
    auto* empty = new QVBoxLayout(EmptyPage);
    empty->setContentsMargins(0, 0, 0, 0);
    EmptyLabel = MakeText(EmptyPage, QStringLiteral("EmptyLabel"));
    EmptyBackButton = Make<QPushButton>(EmptyPage, QStringLiteral("EmptyBackButton"),
                                        QStringLiteral("К списку упражнений"));
    empty->addWidget(EmptyLabel);
    empty->addStretch(1);
    empty->addWidget(EmptyBackButton, 0, Qt::AlignRight);

    SummaryPage = MakePage(Pages, QStringLiteral("SummaryPage"));
    auto* summary = new QVBoxLayout(SummaryPage);
    summary->setContentsMargins(0, 0, 0, 0);
    SummaryLabel = MakeText(SummaryPage, QStringLiteral("SummaryLabel"));
    SaveStatusLabel = MakeText(SummaryPage, QStringLiteral("SaveStatusLabel"));
    SaveButton =
        Make<QPushButton>(SummaryPage, QStringLiteral("SaveButton"), QStringLiteral("Сохранить…"));
    SummaryBackButton = Make<QPushButton>(SummaryPage, QStringLiteral("SummaryBackButton"),
                                          QStringLiteral("К списку упражнений"));
    summary->addWidget(SummaryLabel);
    summary->addWidget(SaveStatusLabel);
    summary->addStretch(1);
    auto* summaryButtons = new QHBoxLayout();
    summaryButtons->addStretch(1);
    summaryButtons->addWidget(SummaryBackButton);
    summaryButtons->addWidget(SaveButton);
    summary->addLayout(summaryButtons);

    connect(StartButton, &QPushButton::clicked, this, &ExerciseWindow::StartClick);
    // Enter on the list starts too (keyPressEvent); activation would start twice.
    connect(ExerciseList, &QListWidget::itemDoubleClicked, this, &ExerciseWindow::StartClick);
    connect(CheckButton, &QPushButton::clicked, this, &ExerciseWindow::CheckClick);
    connect(NextButton, &QPushButton::clicked, this, &ExerciseWindow::NextClick);
    connect(SaveButton, &QPushButton::clicked, this, &ExerciseWindow::SaveClick);
    connect(EmptyBackButton, &QPushButton::clicked, this, &ExerciseWindow::BackClick);
    connect(SummaryBackButton, &QPushButton::clicked, this, &ExerciseWindow::BackClick);
}
