// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise window «Упражнение»: beside the main window, it says each step
// of a lesson in words, takes the student's prediction of what each cache will
// hold of the block and whether the block is written back, has the main window
// perform the step, and then marks each choice with the rule that applied.
#pragma once

#include "exercise_steps.h"

#include "answer_marks.h"
#include "named_controls.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
class StepPerformer;
class TForm1;

class ExerciseWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ExerciseWindow(TForm1& form);
    ~ExerciseWindow() override;

    // The built-in exercises, to pick one from.
    void ShowChoice();
    // Starts the lesson from its first step; one with no step says there is
    // nothing to practise.
    void Start(const Lesson& lesson, const QString& title);

    // Starts a variant of a template, whose saved answers carry `marks`: the
    // student's name and id are asked before the first save (an id given on
    // the command line stays as it is, for the seed came from it).
    void PractiseVariant(const Lesson& lesson, const QString& title, const AnswerMarks& marks);
    const AnswerMarks& Marks() const { return marks; }
    // The name and id asked, or given by the tests; false when the student cancelled.
    bool AskStudent();

    // Writes the lesson with the answers; asks first before replacing a file.
    // Returns false, saying why in the window, when the file was not written.
    bool SaveTo(const QString& path);

    const Exercise& Current() const { return exercise; }
    // Whether a checked answer would be lost by closing: none is saved since.
    bool HasUnsavedAnswers() const { return unsaved; }

    // How the step page stands: in one column, or wide and low with the
    // choices beside the texts (exercise_placement.cpp takes the one that fits
    // where the window goes).
    enum class StepLayout : std::uint8_t { Column, Wide };
    StepLayout Arrangement() const { return arrangement; }

    // The pages.
    QStackedWidget* Pages;
    QWidget* ChoicePage;
    QWidget* StepPage;
    QWidget* EmptyPage;
    QWidget* SummaryPage;

    // ChoicePage
    QListWidget* ExerciseList;
    QPushButton* StartButton;

    // StepPage
    QLabel* TitleLabel;
    QLabel* StepNumberLabel;
    QLabel* StepLabel;
    QLabel* QuestionLabel;
    std::array<QLabel*, ProcessorCount> ProcessorLabels;
    // Processor n's choices, row n - 1, in the order of ChoiceStates; those
    // of states the protocol practised lacks are hidden.
    static constexpr std::size_t ChoiceCount = 9;
    std::array<std::array<QRadioButton*, ChoiceCount>, ProcessorCount> StateChoices;
    std::array<QButtonGroup*, ProcessorCount> StateGroups;
    std::array<QLabel*, ProcessorCount> StateMarks;
    QLabel* WriteBackLabel;
    QRadioButton* WriteBackYes;
    QRadioButton* WriteBackNo;
    QButtonGroup* WriteBackGroup;
    QLabel* WriteBackMark;
    QLabel* PromptLabel;
    QLabel* HistoryLabel;
    QLabel* ReasonLabel;
    QLabel* ScoreLabel;
    QPushButton* CheckButton;
    QPushButton* NextButton;
    QPushButton* StepBackButton; // «К списку упражнений», from any step

    // EmptyPage
    QLabel* EmptyLabel;
    QPushButton* EmptyBackButton;

    // SummaryPage
    QLabel* SummaryLabel;
    QPushButton* SaveButton;
    QPushButton* SummaryBackButton;
    QLabel* SaveStatusLabel;

    // The lesson's step on show, from 1; 0 while none is.
    std::size_t AskedStep() const;

  signals:
    // A step of the lesson is asked, `number` of `count`: the step the main
    // window takes next, once it is checked or shown.
    void StepAsked(std::size_t number, std::size_t count);

  public slots:
    void StartClick();
    void CheckClick();
    void NextClick();
    void SaveClick();
    void BackClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // exercise_closing.cpp
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // exercise_controls.cpp
    void BuildControls();
    void ArrangeStep(StepLayout layout);
    void ShowFeedback(bool checked);
    // exercise_accessibility.cpp
    void SetAccessibleNames();
    // What the page asks now, said unless `spoken` is false.
    void Ask(const QString& phrase, bool spoken = true);
    void SayOnActivation();
    // exercise_keyboard.cpp
    QList<QWidget*> TabStops() const;
    // exercise_closing.cpp
    void SetUnsaved(bool answers);
    // Goes on at once with nothing to lose; else asks first, and goes on once
    // the answers are saved or the student chose not to save them.
    void AskToSaveThen(const std::function<void()>& then);
    // exercise_window.cpp
    // The choices of the exercise's protocol, and the main window playing it.
    void ShowProtocol();
    void PrepareThenShowStep();
    void ShowStep();
    void StepDrawn();
    // Returns what the marks say, for a screen reader.
    QString ShowMarks(const ExerciseStep& step);
    void ShowSummary();
    Prediction ChosenAnswer() const;
    void ClearChoices(const std::array<std::uint8_t, ProcessorCount>& now);
    void LockChoices(bool locked);
    // exercise_placement.cpp
    void Place();
    void PlaceOnceFramed();
    int NeededHeight(int width);
    int ReservedHeight(int width);
    // Grows the window to the height its wrapped texts need, still on the screen.
    void FitHeight();

    // exercise_save.cpp
    QByteArray AnswersBytes() const;

    TForm1& form;
    AnswerMarks marks; // Variant false: a lesson's exercise, saved as it always was
    bool idGiven = false;
    QGridLayout* stepGrid = nullptr;
    QLayout* choicesLayout = nullptr;      // the processors' choices and the write-back's
    QVBoxLayout* feedbackLayout = nullptr; // what the checked step did, and why
    QHBoxLayout* buttonsLayout = nullptr;
    StepLayout arrangement = StepLayout::Column;
    StepPerformer* performer = nullptr;
    Exercise exercise;
    std::size_t current = 0;
    bool unsaved = false;         // answers checked since the last save
    bool stepFramed = true;       // the shown step has been drawn once
    bool activated = false;       // the window has been active once
    bool sayOnActivation = false; // the last phrase was said before that
    bool waiting = false;         // a step is being performed
    bool preparing = false;       // the caches are being cleared before the first step
    bool awaitingIdle = false;    // the main window's protocol changes once it is idle
    // The program's protocol, for a lesson that names none.
    std::uint8_t programProtocol;
    StepTruth performed{}; // what the performed step did, as the main window said
    bool placed = false;   // once its own frame is known
};

// Choice column c of a processor's row: its cs* code, its caption and the end
// of its objectName ("State2S").
struct StateChoice {
    std::uint8_t State;
    const char* Caption;
    const char* Name;
};
inline constexpr StateChoice ChoiceStates[] = {
    {csModified, "M", "M"},      {csOwned, "O", "O"},   {csSharedModified, "Sm", "Sm"},
    {csExclusive, "E", "E"},     {csShared, "S", "S"},  {csForward, "F", "F"},
    {csSharedClean, "Sc", "Sc"}, {csInvalid, "I", "I"}, {csEmpty, "нет", "None"},
};
static_assert(std::size(ChoiceStates) == ExerciseWindow::ChoiceCount);

// The question over a step: one that is asked, or one that is only shown.
QString Question(bool asked);

// Speaks through the main window's announcer, as its own events are.
void AnnounceExercise(const QString& phrase);

// What «Дальше» is for, as a screen reader says it after the marks.
QString NextDescription();
