// The entry point of the link checks: the library under test is linked
// whole beside it, so every reference it makes must be met below it.
int main()
{
    return 0;
}
