#include "game/tutorial/TutorialManager.h"
