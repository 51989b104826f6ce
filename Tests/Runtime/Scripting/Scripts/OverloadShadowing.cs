// A class whose own overload of a name stands before its base's parameterless one.
public class OverloadGreeter
{
    public string Greet() { return "base"; }
}

public class OverloadShadowing : OverloadGreeter
{
    public string Greet(string name) { return name; }
}
