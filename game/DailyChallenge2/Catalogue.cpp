/*
 * Builds the five quiz stages from constant tables and hands out one shared, read-only list. Stage
 * 1 takes prices, correctness and outright wins from kBudget; stages 2 to 5 take only the number
 * of the right answer from kRight, so their answers keep price 0. The first call of Stages runs
 * Build, which joins these tables with the settings in kStages and generates the text keys.
 */
#include "game/DailyChallenge2/Catalogue.h"

#include <array>
#include <string>

namespace Velmora::DailyChallenge2
{
namespace
{
constexpr int kQuestions = 10;

// Stage and answer count from 1 but the question from 0: the second answer to the first question
// of stage 2 is "q.2.0_answer.2".
std::string AnswerKey(int stage, int question, int answer)
{
    return "q." + std::to_string(stage) + "." + std::to_string(question) + "_answer." +
           std::to_string(answer);
}

struct BudgetAnswer
{
    long long price;
    bool correct;
    bool alternativeWin;
};

// Stage 1: both answers may be right, each has a price.
constexpr std::array<std::array<BudgetAnswer, 2>, kQuestions> kBudget{{
    {{{500, true, false}, {2000, true, false}}},
    {{{400, true, false}, {1000, true, false}}},
    {{{1000, false, false}, {100, true, false}}},
    {{{500, true, false}, {500, true, false}}},
    {{{25, true, false}, {3000, true, true}}},
    {{{700, true, false}, {0, true, false}}},
    {{{100, true, false}, {100, false, false}}},
    {{{1000, true, false}, {100, false, false}}},
    {{{600, true, false}, {100, true, false}}},
    {{{400, true, false}, {0, false, false}}},
}};

// Stages 2 to 5: the right answer (1 or 2) of each question.
constexpr std::array<std::array<int, kQuestions>, 4> kRight{{
    {1, 1, 1, 2, 1, 2, 2, 1, 2, 2},
    {2, 1, 1, 1, 2, 1, 1, 2, 1, 1},
    {2, 1, 1, 2, 2, 2, 1, 2, 1, 1},
    {2, 1, 1, 1, 2, 1, 1, 2, 1, 1},
}};

struct StageRow
{
    int number;
    long long reward;
    int answerImages;
    bool failOnWrong;
    long long startCoins;
    const char* winKey;
};

constexpr std::array<StageRow, 5> kStages{{
    {1, 10000, 1, false, 5000, ""},
    {2, 25000, 0, false, 0, "question.win.3"},
    {3, 50000, 1, true, 0, "question.win.3"},
    {4, 100000, 1, true, 0, "question.win.3"},
    {5, 250000, 1, true, 0, ""},
}};

std::vector<Stage> Build()
{
    std::vector<Stage> stages;
    for (const StageRow& row : kStages)
    {
        // Positional, in the order of Stage's fields; the empty braces are the questions, filled
        // in below.
        Stage stage{row.number, Coins{row.reward},     row.answerImages, row.failOnWrong,
                    {},         Coins{row.startCoins}, row.winKey};
        for (int q = 0; q < kQuestions; ++q)
        {
            Question question;
            question.number = q + 1;
            // The key uses the zero-based q, so question 1 of stage 3 gets "question.3.0.fail".
            // Stages 1 and 2 leave it empty.
            if (row.number >= 3)
                question.failKey =
                    "question." + std::to_string(row.number) + "." + std::to_string(q) + ".fail";
            for (int a = 0; a < 2; ++a)
            {
                Answer answer;
                answer.textKey = AnswerKey(row.number, q, a + 1);
                if (row.number == 1)
                {
                    const BudgetAnswer& budget =
                        kBudget[static_cast<std::size_t>(q)][static_cast<std::size_t>(a)];
                    answer.price = Coins{budget.price};
                    answer.correct = budget.correct;
                    answer.alternativeWin = budget.alternativeWin;
                }
                else
                {
                    // Stage 2 reads row 0 and stage 5 row 3. An entry of 2 matches a == 1, the
                    // second answer; an omitted entry would be 0 and match neither.
                    const int right =
                        kRight[static_cast<std::size_t>(row.number - 2)][static_cast<std::size_t>(q)];
                    answer.correct = right == a + 1;
                }
                question.answers.push_back(std::move(answer));
            }
            stage.questions.push_back(std::move(question));
        }
        stages.push_back(std::move(stage));
    }
    return stages;
}
} // namespace

const std::vector<Stage>& Stages()
{
    // Initialised once, even if first calls overlap, so returned references stay valid while the
    // program runs.
    static const std::vector<Stage> stages = Build();
    return stages;
}

} // namespace Velmora::DailyChallenge2
