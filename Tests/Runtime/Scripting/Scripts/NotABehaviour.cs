public class NotABehaviour
{
}
