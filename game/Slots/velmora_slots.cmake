# The slot machine's model: outcome decks, the staged jackpot, the play-through's slot context over the
# mini-game record and the game that turns spins into payments.
velmora_library(velmora_slots SOURCES Outcome.cpp Jackpot.cpp GameContext.cpp Game.cpp Bets.cpp Blocker.h
  DEPS velmora_minigame_state velmora_model velmora_tutorialv3 qeth_system qeth_utils)
