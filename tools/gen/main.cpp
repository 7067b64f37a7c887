// Placeholder until the generator lands: copies nothing.
int main()
{
    return 0;
}
