// The program's one disk access object, alive from start-up to exit.
#include "storage/TNoxTool.h"

TNoxTool NoxTool;
