#include <string>
#include <vector>

#include "engine/host/Host.h"

int main(int count, char** arguments) {
    return engine::host::run(std::vector<std::string>(arguments, arguments + count));
}
