using KorvaEngine;

// Filters what is typed into the text input on the same object: whole or decimal numbers,
// letters and digits, lower-case user names, or personal names with automatic capitals.
public class UIInputValidator : MonoBehaviour
{
    public enum Validation
    {
        None,
        Integer,
        Float,
        Alphanumeric,
        Username,
        Name,
    }

    public Validation mode = Validation.None;

    void Start()
    {
        UIInput input = GetComponent<UIInput>();
        if (input != null)
            input.validator = Validate;
    }

    // The character to insert, or 0 to refuse it.
    public char Validate(string text, char ch)
    {
        if (mode == Validation.None || !enabled)
            return ch;
        if (mode == Validation.Integer)
        {
            if (ch >= '0' && ch <= '9')
                return ch;
            if (ch == '-' && text.Length == 0)
                return ch;
        }
        else if (mode == Validation.Float)
        {
            if (ch >= '0' && ch <= '9')
                return ch;
            if (ch == '-' && text.Length == 0)
                return ch;
            if (ch == '.' && !text.Contains("."))
                return ch;
        }
        else if (mode == Validation.Alphanumeric)
        {
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
                return ch;
        }
        else if (mode == Validation.Username)
        {
            if (ch >= 'A' && ch <= 'Z')
                return (char)(ch - 'A' + 'a');
            if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
                return ch;
        }
        else if (mode == Validation.Name)
        {
            char lastChar = text.Length > 0 ? text[text.Length - 1] : ' ';
            if (ch >= 'a' && ch <= 'z')
                return lastChar == ' ' ? (char)(ch - 'a' + 'A') : ch;
            if (ch >= 'A' && ch <= 'Z')
                return lastChar != ' ' && lastChar != '\'' ? (char)(ch - 'A' + 'a') : ch;
            if (ch == '\'')
            {
                if (lastChar != ' ' && lastChar != '\'' && !text.Contains("'"))
                    return ch;
            }
            else if (ch == ' ')
            {
                if (lastChar != ' ' && lastChar != '\'')
                    return ch;
            }
        }
        return (char)0;
    }
}
