#include <cstdio>

int main() {
  std::puts("puffball");
  return 0;
}
