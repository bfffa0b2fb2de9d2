// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the exercise window's pages and controls, each with its name and
// caption; the choices of every processor come from one table (ChoiceStates).
#include "exercise_window.h"

#include "named_controls.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The application's style, with a choice's circle closer to its own letter.
class ChoiceStyle final : public QProxyStyle {
  public:
    static constexpr int OwnGap = 2;
    ChoiceStyle() : QProxyStyle(nullptr) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return metric == PM_RadioButtonLabelSpacing
                   ? OwnGap
                   : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A long text, which wraps and a mouse can select, kept at the top left.
QLabel* MakeText(QWidget* parent, const QString& name) {
    auto* label = MakeWrappingLabel(parent, name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowText(label, {});
    return label;
}

// A mark has room for its longest text from the start, so that the window
// keeps its width when the marks appear.
QLabel* MakeMark(QWidget* parent, const QString& name) {
    auto* mark = MakeNamed<QLabel>(parent, name);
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
    Pages = MakeNamed<QStackedWidget>(this, QStringLiteral("Pages"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Pages);

    ChoicePage = MakePage(Pages, QStringLiteral("ChoicePage"));
    auto* choice = new QVBoxLayout(ChoicePage);
    choice->setContentsMargins(0, 0, 0, 0);
    auto* choiceLabel = MakeNamed<QLabel>(ChoicePage, QStringLiteral("ChoiceLabel"),
                                          QStringLiteral("Выберите упражнение:"));
    ExerciseList = MakeNamed<QListWidget>(ChoicePage, QStringLiteral("ExerciseList"));
    // Long titles wrap rather than widen the window.
    ExerciseList->setWordWrap(true);
    ExerciseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ExerciseList->setMinimumWidth(0);
    choiceLabel->setBuddy(ExerciseList);
    StartButton =
        MakeNamed<QPushButton>(ChoicePage, QStringLiteral("StartButton"), QStringLiteral("Начать"));
    choice->addWidget(choiceLabel);
    choice->addWidget(ExerciseList, 1);
    choice->addWidget(StartButton, 0, Qt::AlignRight);

    StepPage = MakePage(Pages, QStringLiteral("StepPage"));
    stepGrid = new QGridLayout(StepPage);
    stepGrid->setContentsMargins(0, 0, 0, 0);
    // The rows within keep the style's spacing whatever the gap between the
    // columns, which they would otherwise take on.
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    TitleLabel = MakeText(StepPage, QStringLiteral("TitleLabel"));
    StepNumberLabel = MakeNamed<QLabel>(StepPage, QStringLiteral("StepNumberLabel"));
    StepLabel = MakeText(StepPage, QStringLiteral("StepLabel"));
    QFont stepFont = StepLabel->font();
    stepFont.setBold(true);
    stepFont.setPointSizeF(stepFont.pointSizeF() * 1.25);
    StepLabel->setFont(stepFont);
    QuestionLabel = MakeText(StepPage, QStringLiteral("QuestionLabel"));

    // Layouts, not widgets of their own: a layout's activation reaches every
    // label in them at once, which the window's measuring needs.
    auto* choices = new QVBoxLayout();
    choicesLayout = choices;
    // Each circle reads with the letter after it: the circle stands close to
    // its own letter and more than twice as far from the letter before it
    // (and the processor's name from the first circle), in no more width than
    // before, so the window still fits beside the main one at 1024x768.
    auto* choiceStyle = new ChoiceStyle();
    choiceStyle->setParent(this);
    const int choiceGap = 5 * ChoiceStyle::OwnGap / 2;
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(choiceGap);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const QString number = QString::number(p);
        const int row = p - 1;
        ProcessorLabels[row] =
            MakeNamed<QLabel>(StepPage, QStringLiteral("ProcessorLabel") + number,
                              QStringLiteral("Процессор") + number);
        grid->addWidget(ProcessorLabels[row], row, 0);
        StateGroups[row] = MakeGroup(this, QStringLiteral("StateGroup") + number);
        for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
            auto* button = MakeNamed<QRadioButton>(
                StepPage, QStringLiteral("State") + number + QLatin1String(ChoiceStates[c].Name),
                QString::fromUtf8(ChoiceStates[c].Caption));
            button->setStyle(choiceStyle);
            StateGroups[row]->addButton(button, ChoiceStates[c].State);
            StateChoices[row][c] = button;
            grid->addWidget(button, row, static_cast<int>(c) + 1);
        }
        StateMarks[row] = MakeMark(StepPage, QStringLiteral("StateMark") + number);
        grid->addWidget(StateMarks[row], row, static_cast<int>(std::size(ChoiceStates)) + 1);
    }
    grid->setColumnStretch(static_cast<int>(std::size(ChoiceStates)) + 1, 1);
    choices->addLayout(grid);

    auto* writeBack = new QHBoxLayout();
    writeBack->setSpacing(choiceGap);
    WriteBackLabel = MakeNamed<QLabel>(StepPage, QStringLiteral("WriteBackLabel"),
                                       QStringLiteral("Запись из кэша в ОП:"));
    WriteBackYes =
        MakeNamed<QRadioButton>(StepPage, QStringLiteral("WriteBackYes"), QStringLiteral("да"));
    WriteBackNo =
        MakeNamed<QRadioButton>(StepPage, QStringLiteral("WriteBackNo"), QStringLiteral("нет"));
    WriteBackYes->setStyle(choiceStyle);
    WriteBackNo->setStyle(choiceStyle);
    WriteBackGroup = MakeGroup(this, QStringLiteral("WriteBackGroup"));
    WriteBackGroup->addButton(WriteBackYes, 1);
    WriteBackGroup->addButton(WriteBackNo, 0);
    WriteBackMark = MakeMark(StepPage, QStringLiteral("WriteBackMark"));
    writeBack->addWidget(WriteBackLabel);
    writeBack->addWidget(WriteBackYes);
    writeBack->addWidget(WriteBackNo);
    writeBack->addWidget(WriteBackMark, 1);
    choices->addLayout(writeBack);
    choices->addStretch(1);

    auto* feedback = new QVBoxLayout();
    feedbackLayout = feedback;
    PromptLabel = MakeText(StepPage, QStringLiteral("PromptLabel"));
    HistoryLabel = MakeText(StepPage, QStringLiteral("HistoryLabel"));
    ReasonLabel = MakeText(StepPage, QStringLiteral("ReasonLabel"));
    // Room for the longest sentence and reason, so that the window seldom grows
    // when they appear.
    const int line = QFontMetrics(HistoryLabel->font()).lineSpacing();
    PromptLabel->setMinimumHeight(line);
    HistoryLabel->setMinimumHeight(2 * line);
    ReasonLabel->setMinimumHeight(3 * line);
    feedback->addWidget(PromptLabel);
    feedback->addWidget(HistoryLabel);
    feedback->addWidget(ReasonLabel);
    feedback->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(spacing);
    buttonsLayout = buttons;
    ScoreLabel = MakeNamed<QLabel>(StepPage, QStringLiteral("ScoreLabel"));
    CheckButton = MakeNamed<QPushButton>(StepPage, QStringLiteral("CheckButton"),
                                         QStringLiteral("Проверить"));
    NextButton =
        MakeNamed<QPushButton>(StepPage, QStringLiteral("NextButton"), QStringLiteral("Дальше"));
    // Back to the list from any step, not only from the summary; unsaved
    // answers are asked about first, as everywhere.
    StepBackButton = MakeNamed<QPushButton>(StepPage, QStringLiteral("StepBackButton"),
                                            QStringLiteral("К списку упражнений"));
    buttons->addWidget(ScoreLabel, 1);
    buttons->addWidget(CheckButton);
    buttons->addWidget(NextButton);
    ArrangeStep(StepLayout::Column);

    EmptyPage = MakePage(Pages, QStringLiteral("EmptyPage"));
    auto* empty = new QVBoxLayout(EmptyPage);
    empty->setContentsMargins(0, 0, 0, 0);
    EmptyLabel = MakeText(EmptyPage, QStringLiteral("EmptyLabel"));
    EmptyBackButton = MakeNamed<QPushButton>(EmptyPage, QStringLiteral("EmptyBackButton"),
                                             QStringLiteral("К списку упражнений"));
    empty->addWidget(EmptyLabel);
    empty->addStretch(1);
    empty->addWidget(EmptyBackButton, 0, Qt::AlignRight);

    SummaryPage = MakePage(Pages, QStringLiteral("SummaryPage"));
    auto* summary = new QVBoxLayout(SummaryPage);
    summary->setContentsMargins(0, 0, 0, 0);
    SummaryLabel = MakeText(SummaryPage, QStringLiteral("SummaryLabel"));
    // Said as it changes; nothing in it to copy.
    SaveStatusLabel = MakeNamed<QLabel>(SummaryPage, QStringLiteral("SaveStatusLabel"));
    SaveStatusLabel->setWordWrap(true);
    SaveButton = MakeNamed<QPushButton>(SummaryPage, QStringLiteral("SaveButton"),
                                        QStringLiteral("Сохранить…"));
    SummaryBackButton = MakeNamed<QPushButton>(SummaryPage, QStringLiteral("SummaryBackButton"),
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
    connect(StepBackButton, &QPushButton::clicked, this, &ExerciseWindow::BackClick);
}

// One column: the question over the choices, the marks' words under them. Wide:
// the choices on the left, and on the right the question until the step is
// checked, then in its place what the step did and why; as wide as the main
// window, it is about as low as the main window's history.
void ExerciseWindow::ArrangeStep(StepLayout layout) {
    arrangement = layout;
    for (QWidget* label : {TitleLabel, StepNumberLabel, StepLabel, QuestionLabel}) {
        stepGrid->removeWidget(label);
    }
    for (QLayout* inner :
         std::initializer_list<QLayout*>{choicesLayout, feedbackLayout, buttonsLayout}) {
        stepGrid->removeItem(inner);
        inner->setParent(nullptr); // free to be added again
    }
    for (int row = 0; row < stepGrid->rowCount(); ++row) {
        stepGrid->setRowStretch(row, 0);
    }
    int row = 0;
    stepGrid->addWidget(TitleLabel, row++, 0, 1, 2);
    stepGrid->addWidget(StepNumberLabel, row++, 0, 1, 2);
    stepGrid->addWidget(StepLabel, row++, 0, 1, 2);
    feedbackLayout->removeWidget(QuestionLabel);
    if (layout == StepLayout::Column) {
        stepGrid->addWidget(QuestionLabel, row++, 0, 1, 2);
        stepGrid->addLayout(choicesLayout, row++, 0, 1, 2);
        stepGrid->addLayout(feedbackLayout, row++, 0, 1, 2);
    } else {
        // The question heads the texts until the step is checked.
        feedbackLayout->insertWidget(0, QuestionLabel);
        stepGrid->addLayout(choicesLayout, row, 0);
        stepGrid->addLayout(feedbackLayout, row++, 1);
    }
    stepGrid->setRowStretch(row++, 1);
    stepGrid->addLayout(buttonsLayout, row++, 0, 1, 2);
    // In one column the way back has a row of its own, the column being no
    // wider than its choices; side by side it leads the buttons' row.
    buttonsLayout->removeWidget(StepBackButton);
    stepGrid->removeWidget(StepBackButton);
    if (layout == StepLayout::Column) {
        stepGrid->addWidget(StepBackButton, row, 0, 1, 2, Qt::AlignLeft);
    } else {
        buttonsLayout->insertWidget(0, StepBackButton);
    }
    stepGrid->setColumnStretch(1, layout == StepLayout::Column ? 0 : 1);
    const int gap = 3 * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    stepGrid->setHorizontalSpacing(layout == StepLayout::Column ? 0 : gap);
    ShowFeedback(current < exercise.Steps.size() && exercise.Steps[current].Checked);
}

// Side by side, the question and what the step did share one place; the
// prompt, what the window is doing or wants, shows under either.
void ExerciseWindow::ShowFeedback(bool checked) {
    const bool both = arrangement == StepLayout::Column;
    QuestionLabel->setVisible(both || !checked);
    for (QLabel* label : {HistoryLabel, ReasonLabel}) {
        label->setVisible(both || checked);
    }
}
