// A reward notice of the login reply, kept for the session.
public class LoginRewardNote
{
    public int a;
    public int b;
    public long c;
    public string text;

    public LoginRewardNote(int a, int b, long c, string text)
    {
        this.a = a;
        this.b = b;
        this.c = c;
        this.text = text;
    }
}
