// Entry point of the game (the window and the frame loop come with the shell).
int main() {
  return 0;
}
