// Anchor for the shared test-support library; fakes live beside it.
namespace rodozidi::test {
int supportLibraryAnchor() { return 0; }
}
