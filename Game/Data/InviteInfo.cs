// The other player of a friend-match invitation: the name that identifies them to the server,
// their number and three texts (display name, social id, grade), passed to the screens as they are.
public class InviteInfo
{
    public string name;
    public int number;
    public string text1;
    public string text2;
    public string text3;

    public InviteInfo(string name, int number, string text1, string text2, string text3)
    {
        this.name = name ?? "";
        this.number = number;
        this.text1 = text1 ?? "";
        this.text2 = text2 ?? "";
        this.text3 = text3 ?? "";
    }

    public InviteInfo Copy()
    {
        return new InviteInfo(name, number, text1, text2, text3);
    }
}
