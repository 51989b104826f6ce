using KorvaEngine;

// Refers to the script with the long class name.
public class LongNameReference : MonoBehaviour
{
    public ABehaviourWhoseClassNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceTypeNameOutgrowsAFixedBufferOfOneHundredTwentyEight longNamed;
}
