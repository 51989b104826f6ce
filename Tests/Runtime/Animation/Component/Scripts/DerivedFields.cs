// A script that inherits the animated field of BaseFields.
public class DerivedFields : BaseFields
{
}
